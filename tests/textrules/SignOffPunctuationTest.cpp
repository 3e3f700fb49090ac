#include "textrules/SignOffPunctuation.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

namespace {
struct Pair {
    const char16_t* input;
    const char16_t* expected;
};

class SignOffTable : public ::testing::TestWithParam<Pair> { };

TEST_P(SignOffTable, TakesThePeriodOffTheSignersName)
{
    EXPECT_EQ(SignOffPunctuation::apply(QString::fromUtf16(GetParam().input)), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignOffTable,
    ::testing::Values(Pair{u"See you soon.\nThanks,\nRowan.", u"See you soon.\nThanks,\nRowan"},
                      Pair{u"Best regards\nMaren Holt.", u"Best regards\nMaren Holt"},
                      Pair{u"Cordialement,\nÉmile Dufresne-Roy.", u"Cordialement,\nÉmile Dufresne-Roy"},
                      Pair{u"Thanks,\nRowan.\n\n", u"Thanks,\nRowan\n\n"},
                      Pair{u"Thanks,\n\nRowan.", u"Thanks,\n\nRowan."},
                      Pair{u"Regards,\nBrightwell Inc.", u"Regards,\nBrightwell Inc."},
                      Pair{u"Regards,\nTamsin Quill Jr.", u"Regards,\nTamsin Quill Jr."},
                      Pair{u"Regards,\nR.", u"Regards,\nR."},
                      Pair{u"Regards,\nAnna Bea Cleo Dora.", u"Regards,\nAnna Bea Cleo Dora."},
                      Pair{u"Regards,\nanna.", u"Regards,\nanna."}, Pair{u"Regards,\nAnna 2.", u"Regards,\nAnna 2."},
                      Pair{u"Rowan.", u"Rowan."}, Pair{u"Hi there\nThanks,", u"Hi there\nThanks,"}));

TEST(SignOffPunctuationTest, Closings)
{
    EXPECT_TRUE(SignOffPunctuation::isClosing(QStringLiteral("Thank you!")));
    EXPECT_TRUE(SignOffPunctuation::isClosing(QStringLiteral("BIEN À VOUS")));
    EXPECT_FALSE(SignOffPunctuation::isClosing(QStringLiteral("Thanks for the update")));
}
}
