#include "controller/processing/TranscriptRoute.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

TEST(TranscriptRouteTest, TheFirstMatchingRouteDecides)
{
    struct Case {
        bool meeting;
        bool translating;
        DictationMode mode;
        TranscriptRoute route;
        bool replacements;
    };
    const Case cases[] = {
        {true, true, DictationMode::clean, TranscriptRoute::meetingTranscript, false},
        {true, false, DictationMode::rewrite, TranscriptRoute::meetingTranscript, false},
        {false, true, DictationMode::verbatim, TranscriptRoute::translation, false},
        {false, true, DictationMode::clean, TranscriptRoute::translation, false},
        {false, false, DictationMode::clean, TranscriptRoute::modelCleanup, true},
        {false, false, DictationMode::rewrite, TranscriptRoute::modelCleanup, true},
        {false, false, DictationMode::light, TranscriptRoute::light, true},
        {false, false, DictationMode::verbatim, TranscriptRoute::verbatim, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptRoutes::choose(c.meeting, c.translating, c.mode), c.route)
            << c.meeting << c.translating << int(c.mode);
        EXPECT_EQ(TranscriptRoutes::appliesReplacements(c.meeting, c.translating, c.mode), c.replacements)
            << c.meeting << c.translating << int(c.mode);
    }
}

TEST(TranscriptRouteTest, LocalRoutesCleanAsTheirModeAsks)
{
    const QString raw = QStringLiteral("um so we meet at noon");
    const QStringList english{QStringLiteral("en")};
    EXPECT_EQ(TranscriptRoutes::localText(TranscriptRoute::verbatim, raw, true, std::nullopt, english), raw);
    const QString light = TranscriptRoutes::localText(TranscriptRoute::light, raw, true, std::nullopt, english);
    EXPECT_FALSE(light.contains(QStringLiteral("um "))) << "light mode removes hesitations";
    EXPECT_TRUE(light.contains(QStringLiteral("meet at noon")));
    const QString meeting
        = TranscriptRoutes::localText(TranscriptRoute::meetingTranscript, raw, true, std::nullopt, english);
    EXPECT_TRUE(meeting.startsWith(QStringLiteral("Um"))) << "a meeting transcript keeps every word";
}
