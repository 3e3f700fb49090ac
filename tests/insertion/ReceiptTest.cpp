#include "insertion/InsertionReceipt.h"
#include "insertion/WatchDelivery.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
InsertionTarget delivered(QString role = u"AXTextArea"_s)
{
    InsertionTarget t;
    t.processIdentifier = 9;
    t.element = AccessibilityElement(u"s"_s, u"/f"_s);
    t.role = role;
    t.selectionLocation = 10;
    t.selectedLength = 3;
    t.characterCount = 50;
    return t;
}
const LearnerCounters counters{1, 2, 3, 4, 5, 6};
}

TEST(InsertionReceipt, OwnedRangeAndExpectedCount)
{
    const auto r = InsertionReceipt::make(InsertionReceipt::Method::paste, delivered(), std::nullopt,
                                          u"ab😀de"_s.left(5), 7, counters);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ownedRange(), (TextRange{10, 5}));
    EXPECT_EQ(r->expectedCountAfter(), 52);
    const auto emoji = InsertionReceipt::make(InsertionReceipt::Method::accessibility, delivered(), std::nullopt,
                                              u"😀"_s, 7, counters);
    EXPECT_EQ(emoji->ownedRange().length, 2);
    EXPECT_EQ(InsertionReceipt::rawValue(InsertionReceipt::Method::accessibility), u"ax"_s);
}

TEST(InsertionReceipt, WhichDeliveriesGetRecords)
{
    struct Case {
        const char* name;
        std::function<void(InsertionTarget&)> change;
        QString text;
        bool counters;
        bool receipt;
        bool watch;
    };
    const Case cases[] = {
        {"plain field", [](InsertionTarget&) {}, u"hi"_s, true, true, true},
        {"password field", [](InsertionTarget& t) { t.subrole = u"AXSecureTextField"_s; }, u"hi"_s, true, false, false},
        {"web area", [](InsertionTarget& t) { t.role = u"AXWebArea"_s; }, u"hi"_s, true, true, false},
        {"no selection captured", [](InsertionTarget& t) { t.selectionLocation.reset(); }, u"hi"_s, true, false, true},
        {"no count captured", [](InsertionTarget& t) { t.characterCount.reset(); }, u"hi"_s, true, false, true},
        {"inconsistent capture", [](InsertionTarget& t) { t.characterCount = 12; }, u"hi"_s, true, false, true},
        {"empty text", [](InsertionTarget&) {}, u""_s, true, false, false},
        {"no counters", [](InsertionTarget&) {}, u"hi"_s, false, false, true},
    };
    for (const auto& c : cases) {
        InsertionTarget t = delivered();
        c.change(t);
        const auto r = InsertionReceipt::make(InsertionReceipt::Method::paste, t, std::nullopt, c.text, 1,
                                              c.counters ? std::optional(counters) : std::nullopt);
        const auto w = WatchDelivery::make(InsertionReceipt::Method::paste, t, std::nullopt, c.text, 1, false);
        EXPECT_EQ(r.has_value(), c.receipt) << c.name;
        EXPECT_EQ(w.has_value(), c.watch) << c.name;
        if (w && !t.selectionLocation) {
            EXPECT_FALSE(w->selectionBefore) << c.name;
        }
    }
}

TEST(LearnerCountersTest, SubtractionAcrossAWrap)
{
    LearnerCounters before{0xFFFFFFFEu, 0, 0, 0, 0, 0};
    LearnerCounters after{1, 0, 0, 0, 0, 0};
    EXPECT_EQ((after - before).keyDown, 3u);
}
