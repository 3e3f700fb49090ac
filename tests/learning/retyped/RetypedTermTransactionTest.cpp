// The model of one explicit retype of a dictated term.
#include "learning/retyped/RetypedTermTransaction.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Failure = RetypedTermTransaction::Failure;

namespace {
// "Please ping " is 12 units; "Lorvik" sits at 12 ..< 18.
const QString dictated = u"Please ping Lorvik before lunch."_s;

RetypedTermTransaction selecting(TextRange selection)
{
    RetypedTermTransaction t(dictated, 0, int(dictated.size()), {dictated.size(), 0});
    t.selectionMoved();
    t.sample(int(dictated.size()), selection);
    return t;
}

void typeKeys(RetypedTermTransaction& t, const QString& keys)
{
    for (const QChar key : keys)
        t.type(QString(key));
}
}

TEST(RetypedTermTransaction, ACleanRetypeOfOneWordIsATerm)
{
    auto t = selecting({12, 6});
    typeKeys(t, u"Lorvick"_s);
    EXPECT_FALSE(t.failure());
    EXPECT_EQ(t.replacement(), u"Lorvick"_s);
    EXPECT_EQ(t.replacementRange(), (TextRange{12, 7}));
    EXPECT_EQ(t.selected(), (TextRange{19, 0}));
    EXPECT_EQ(t.expectedCount(), dictated.size() + 1);
    EXPECT_EQ(t.expectedCaret(), (TextRange{19, 0}));
    EXPECT_EQ(t.verdict(), CorrectionEligibility::Verdict::eligible(u"Lorvick"_s));

    // The field agrees with the prediction; then a stray change does not.
    t.sample(int(dictated.size()) + 1, {19, 0});
    EXPECT_FALSE(t.failure());
    t.sample(int(dictated.size()) + 3, {19, 0});
    EXPECT_EQ(t.failure(), Failure::unexpectedChange);
    EXPECT_EQ(t.verdict().reason, CorrectionEligibility::Reason::unchanged);
}

TEST(RetypedTermTransaction, AnythingButACleanRetypeFails)
{
    struct Case {
        const char* what;
        std::function<void(RetypedTermTransaction&)> act;
        Failure failure;
    };
    const Case cases[] = {
        {"a range cutting into words",
         [](auto& t) {
             t = selecting({10, 4});
             t.type(u"x"_s);
         },
         Failure::selection},
        {"four words",
         [](auto& t) {
             t = selecting({7, 24});
             t.type(u"x"_s);
         },
         Failure::selection},
        {"a tab",
         [](auto& t) {
             t = selecting({12, 6});
             t.type(u"\t"_s);
         },
         Failure::selection},
        {"a line feed",
         [](auto& t) {
             t = selecting({12, 6});
             t.type(u"\n"_s);
         },
         Failure::selection},
        {"typing before the selection is sampled",
         [](auto& t) {
             t = selecting({12, 6});
             t.selectionMoved();
             t.type(u"L"_s);
         },
         Failure::selection},
        {"a selection outside the dictated text",
         [](auto& t) {
             t = selecting({12, 40});
         },
         Failure::outside},
        {"a 65th unit",
         [](auto& t) {
             t = selecting({12, 6});
             typeKeys(t, QString(65, u'a'));
         },
         Failure::budget},
        {"a backspace at the replacement's start",
         [](auto& t) {
             t = selecting({12, 6});
             t.type(u"L"_s);
             t.sample(int(dictated.size()) - 5, {12, 0});
             t.backspace();
         },
         Failure::outside},
        {"cleared", [](auto& t) { t.clear(); }, Failure::unsupported},
    };
    for (const Case& c : cases) {
        auto t = selecting({12, 6});
        c.act(t);
        EXPECT_EQ(t.failure(), c.failure) << c.what;
        const QString before = t.replacement();
        t.type(u"z"_s);
        EXPECT_EQ(t.replacement(), before) << c.what << ": a dead transaction takes no typing";
    }
}

TEST(RetypedTermTransaction, BackspaceRemovesAWholeSurrogatePair)
{
    auto t = selecting({12, 6});
    typeKeys(t, u"Lorvik"_s);
    t.type(u"😀"_s);
    EXPECT_EQ(t.replacementRange(), (TextRange{12, 8}));
    t.backspace();
    EXPECT_EQ(t.replacement(), u"Lorvik"_s);
    EXPECT_EQ(t.selected(), (TextRange{18, 0}));
    EXPECT_EQ(RetypedTermTransaction::boundary(1, u"😀"_s), false);
    EXPECT_EQ(RetypedTermTransaction::boundary(1, u"e\u0301x"_s), false);
    EXPECT_EQ(RetypedTermTransaction::boundary(2, u"e\u0301x"_s), true);
}

TEST(RetypedTermTransaction, ASecondRetypeComparesWithTheFirstAndAThirdIsTooMany)
{
    auto t = selecting({12, 6});
    typeKeys(t, u"Lorvick"_s);
    ASSERT_TRUE(t.verdict().isEligible());
    // The user selects the whole first replacement and types again.
    t.sample(int(dictated.size()) + 1, {12, 7});
    typeKeys(t, u"Lorvyck"_s);
    EXPECT_FALSE(t.failure());
    EXPECT_EQ(t.precedingCandidate(), u"Lorvick"_s);
    EXPECT_EQ(t.retypes(), 2);
    EXPECT_EQ(t.verdict(), CorrectionEligibility::Verdict::eligible(u"Lorvyck"_s));

    t.sample(int(dictated.size()) + 1, {12, 7});
    t.type(u"L"_s);
    EXPECT_EQ(t.failure(), Failure::budget);

    // Retyping the very same word is no correction.
    auto same = selecting({12, 6});
    typeKeys(same, u"Lorvik"_s);
    EXPECT_EQ(same.verdict().reason, CorrectionEligibility::Reason::unchanged);
}
