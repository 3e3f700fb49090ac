#include "textrules/MeaningGuard.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

namespace {
struct CorrectionCase {
    const char16_t* input;
    const char16_t* lenient; // resolveExplicitCorrections
    const char16_t* strict; // resolveValueCorrections
};

class SpokenCorrectionsTable : public ::testing::TestWithParam<CorrectionCase> { };

TEST_P(SpokenCorrectionsTable, ResolvesToTheFinalVersion)
{
    const QString input = QString::fromUtf16(GetParam().input);
    EXPECT_EQ(MeaningGuard::resolveExplicitCorrections(input), QString::fromUtf16(GetParam().lenient));
    EXPECT_EQ(MeaningGuard::resolveValueCorrections(input), QString::fromUtf16(GetParam().strict));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpokenCorrectionsTable,
    ::testing::Values(
        CorrectionCase{u"meet at 3 pm, no, 4 pm", u"meet at 4 pm", u"meet at 4 pm"},
        CorrectionCase{u"meet at 3 pm no 4 pm", u"meet at 4 pm", u"meet at 3 pm no 4 pm"},
        CorrectionCase{u"at 3, actually no, 4", u"at 4", u"at 4"},
        CorrectionCase{u"from 2 to 4, I mean 3 to 5", u"from 3 to 5", u"from 3 to 5"},
        CorrectionCase{u"at 3, I mean at 4", u"at 4", u"at 4"},
        CorrectionCase{u"on the 3rd, no, the 4th", u"on the 4th", u"on the 4th"},
        CorrectionCase{u"2 to 6, no, 7 to 8 people", u"7 to 8 people", u"7 to 8 people"},
        CorrectionCase{u"à 3h, non, 4h", u"à 4h", u"à 4h"}, CorrectionCase{u"三点，不对，四点", u"四点", u"四点"},
        CorrectionCase{u"3天，不对，5天", u"5天", u"5天"}, CorrectionCase{u"周二，不对，周三", u"周三", u"周三"},
        CorrectionCase{u"周二不对周三开会", u"周三开会", u"周三开会"},
        CorrectionCase{u"Tuesday, no, not Tuesday, Wednesday", u"Wednesday", u"Tuesday, no, not Tuesday, Wednesday"},
        CorrectionCase{u"see you Tuesday, no, Wednesday", u"see you Wednesday", u"see you Wednesday"},
        CorrectionCase{u"paint it red, no wait, blue", u"paint it blue", u"paint it red, no wait, blue"},
        CorrectionCase{u"green, sorry, blue", u"blue", u"green, sorry, blue"},
        // A restarted phrase repeats its first word; "no wait, make that" is one cue.
        CorrectionCase{u"ask about the café, no wait, the bar", u"ask about the bar",
                       u"ask about the café, no wait, the bar"},
        CorrectionCase{u"it is called report no wait make that summary", u"it is called summary",
                       u"it is called report no wait make that summary"},
        CorrectionCase{u"say that that red, no wait, blue", u"say that that blue", u"say that that red, no wait, blue"},
        CorrectionCase{u"cats no sorry dogs", u"dogs", u"cats no sorry dogs"},
        CorrectionCase{u"no cues in this text at 3 pm", u"no cues in this text at 3 pm",
                       u"no cues in this text at 3 pm"},
        // Dashes, clock words, a cue in capitals or outside ASCII ("ſ" folds
        // into "s"), leading words: the cue must still be found.
        CorrectionCase{u"meet at 3 o'clock — wait — 4 o'clock", u"meet at 4 o'clock", u"meet at 4 o'clock"},
        CorrectionCase{u"from 2 to 4 – sorry – 3 to 5 people", u"from 3 to 5 people", u"from 3 to 5 people"},
        // The most letters two values and a range word can hold before the cue.
        CorrectionCase{u"at 3rd o'clock through 4th o'clock, sorry, 5th o'clock to 6th o'clock",
                       u"at 5th o'clock to 6th o'clock", u"at 5th o'clock to 6th o'clock"},
        CorrectionCase{u"be there at 3 a.m., ſorry, 4 a.m.", u"be there at 4 a.m.", u"be there at 4 a.m."},
        CorrectionCase{u"on september 3, scratch that, september 5", u"on september 5", u"on september 5"},
        CorrectionCase{u"see you TUESDAY, NO, Wednesday", u"see you Wednesday", u"see you Wednesday"}));

TEST(SpokenCorrectionsTest, ValueBetweenTwoRangesIsLeftAlone)
{
    // The range pass cannot take "v2 to 4" (a letter touches it); the value
    // pass sees "4, no, 6" between two range words and must not glue the
    // two ranges together.
    const QString text = QStringLiteral("v2 to 4, no, 6 to 8");
    EXPECT_EQ(MeaningGuard::resolveExplicitCorrections(text), text);
    EXPECT_EQ(MeaningGuard::resolveValueCorrections(text), text);
}
}
