#include "meeting/export/MeetingExportStore.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Facts = MeetingTranscriptText::Facts;

namespace {

const QTimeZone newYork(QByteArrayLiteral("America/New_York"));

Facts facts()
{
    return Facts{
        .start = QDateTime(QDate(2026, 11, 1), QTime(10, 0, 7), newYork),
        .timeZone = newYork,
        .source = QString(),
        .details = {},
        .text = u"Speaker 1: Hello."_s,
        .speakerNames = {},
        .warning = std::nullopt,
        .micSaved = true,
        .expectsApp = false,
        .cleanApp = false,
        .descriptionSource = std::nullopt,
    };
}

}

TEST(MeetingTranscriptTextTest, AWholeFileReadsAsWritten)
{
    Facts f = facts();
    f.details = {.title = u"Budget  review\n2027"_s, .participants = u""_s, .about = u"Next year's plan"_s};
    f.speakerNames = {u"Ada"_s, u"  "_s, u"Grace"_s};
    f.warning = u"Speaker labels are unavailable."_s;
    f.expectsApp = true;
    f.micSaved = false;
    const auto [title, body] = MeetingExportStore::transcript(f);
    EXPECT_EQ(title, u"Budget review 2027"_s);
    EXPECT_EQ(body,
              u"# 2026-11-01 10:00 -0500 - Budget review 2027\n\n"
              "Recorded: 2026-11-01 10:00:07 EST (America/New_York)\n\n"
              "Participants: Ada, Grace\n\n"
              "About: Next year's plan\n\n"
              "Microphone audio is unavailable.\n\n"
              "Meeting app audio may be partial or unavailable.\n\n"
              "Speaker labels are unavailable.\n\n"
              "## Transcript\n\n"
              "Speaker 1: Hello.\n"_s);
}

TEST(MeetingTranscriptTextTest, TitlesAndHeaderLines)
{
    struct Case {
        const char* name;
        std::function<void(Facts&)> change;
        QString title;
        QString heading; // the first line
        QStringList present;
        QStringList absent;
    };
    const QString han100 = QString(100, QChar(0x4F1A));
    const std::vector<Case> cases = {
        {"nothing known",
         [](Facts&) {},
         u"Meeting"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting"_s,
         {},
         {u"Participants:"_s, u"About:"_s}},
        {"only the source",
         [](Facts& f) { f.source = u" Video\n Call "_s; },
         u"Meeting in Video Call"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting in Video Call"_s,
         {},
         {}},
        {"unsafe characters",
         [](Facts& f) { f.details.title = u"Q4: plans/risks?"_s; },
         u"Q4- plans-risks-"_s,
         u"# 2026-11-01 10:00 -0500 - Q4: plans/risks?"_s,
         {},
         {}},
        {"a long title keeps 100 characters",
         [](Facts& f) { f.details.title = QString(150, u'x'); },
         QString(100, u'x'),
         u"# 2026-11-01 10:00 -0500 - "_s + QString(100, u'x'),
         {},
         {}},
        {"three-byte characters cut to 170 bytes",
         [han100](Facts& f) { f.details.title = han100; },
         QString(56, QChar(0x4F1A)),
         u"# 2026-11-01 10:00 -0500 - "_s + han100,
         {},
         {}},
        {"typed participants replace the speakers",
         [](Facts& f) {
             f.details.participants = u"Team A"_s;
             f.speakerNames = {u"Ada"_s};
         },
         u"Meeting"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting"_s,
         {u"Participants: Team A"_s},
         {u"Ada"_s}},
        {"an empty warning adds no line",
         [](Facts& f) { f.warning = u""_s; },
         u"Meeting"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting"_s,
         {},
         {u"\n\n\n"_s}},
        {"no text",
         [](Facts& f) { f.text.reset(); },
         u"Meeting"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting"_s,
         {u"## Transcript\n\nTranscript unavailable.\n"_s},
         {}},
        {"empty text",
         [](Facts& f) { f.text = u""_s; },
         u"Meeting"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting"_s,
         {u"## Transcript\n\n"_s},
         {u"unavailable"_s}},
        {"a clean app track has no warning",
         [](Facts& f) {
             f.expectsApp = true;
             f.cleanApp = true;
         },
         u"Meeting"_s,
         u"# 2026-11-01 10:00 -0500 - Meeting"_s,
         {},
         {u"Meeting app audio"_s}},
    };
    for (const auto& c : cases) {
        Facts f = facts();
        c.change(f);
        const auto [title, body] = MeetingExportStore::transcript(f);
        EXPECT_EQ(title, c.title) << c.name;
        EXPECT_EQ(body.section(u'\n', 0, 0), c.heading) << c.name;
        for (const QString& text : c.present)
            EXPECT_TRUE(body.contains(text)) << c.name << ": " << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(body.contains(text)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(body.endsWith(u'\n')) << c.name;
    }
    Facts empty = facts();
    empty.text = u""_s;
    EXPECT_TRUE(MeetingExportStore::transcript(empty).body.endsWith(u"## Transcript\n\n\n"_s));
}

TEST(MeetingTranscriptTextTest, DescriptionComesOnlyWithoutAnAboutText)
{
    const QString source = u"We will move the launch review to Thursday afternoon.\n"
                           "The launch review needs the budget numbers first.\n"
                           "Budget numbers arrive Thursday morning."_s;
    Facts f = facts();
    f.descriptionSource = source;
    EXPECT_TRUE(MeetingExportStore::transcript(f).body.contains(
        u"\n\nFrom the transcript: The launch review needs the budget numbers first.\n\n"_s));
    f.details.about = u"Typed"_s;
    const QString typed = MeetingExportStore::transcript(f).body;
    EXPECT_TRUE(typed.contains(u"About: Typed"_s));
    EXPECT_FALSE(typed.contains(u"From the transcript"_s));
}

TEST(MeetingTranscriptTextTest, DescriptionChoice)
{
    const QString long300 = u"Roadmap "_s + QString(u"milestones quarterly deliverables "_s).repeated(9);
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"greetings and small talk only",
         u"Hello team, thanks everyone for joining today.\nGood morning, nice seeing everybody here."_s, std::nullopt},
        {"short sentences", u"Ship it now.\nFix the bug.\nCall Maria."_s, std::nullopt},
        {"fewer than three content words", u"Yeah, I think that would really be okay with them."_s, std::nullopt},
        {"letter case duplicates count once, the earlier kept",
         u"Alpha project kickoff scheduled.\nALPHA PROJECT KICKOFF SCHEDULED.\nBeta release notes drafted."_s,
         u"Alpha project kickoff scheduled."_s},
        {"equal scores keep the earlier", u"Alpha bravo charlie words.\nDelta echo foxtrot words."_s,
         u"Alpha bravo charlie words."_s},
        {"shared terms win",
         u"Pricing page redesign discussed.\nCustomer interviews planned.\nPricing page customer feedback reviewed."_s,
         u"Pricing page customer feedback reviewed."_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetingExportStore::meetingDescription(c.text), c.expected) << c.name;

    ASSERT_GT(long300.size(), 300);
    const auto excerpt = MeetingExportStore::meetingDescription(long300);
    ASSERT_TRUE(excerpt.has_value());
    EXPECT_TRUE(excerpt->endsWith(QChar(0x2026)));
    const QString kept = excerpt->chopped(1);
    EXPECT_LE(kept.size(), 220);
    EXPECT_TRUE(long300.startsWith(kept));
    // It ends at the end of a whole word.
    EXPECT_TRUE(long300.at(kept.size()).isSpace());
}

TEST(MeetingTranscriptTextTest, WavHeader)
{
    const QByteArray header = MeetingExportStore::wavHeader(16000.5, 1000);
    ASSERT_EQ(header.size(), 44);
    EXPECT_EQ(header.first(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), 1036u);
    EXPECT_EQ(header.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 16), 16u);
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 20), 1u);
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 22), 1u);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 24), 16001u);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 28), 32002u);
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 32), 2u);
    EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 34), 16u);
    EXPECT_EQ(header.mid(36, 4), "data");
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 40), 1000u);
}
