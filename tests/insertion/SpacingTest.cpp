#include "InsertionFixture.h"
#include "insertion/AccessibilityInsertion.h"
#include "insertion/InsertionError.h"
#include "insertion/SmartSpacing.h"

using namespace Qt::Literals::StringLiterals;
using namespace TextInserter;
namespace N = AccessibilityNames;

namespace {
InsertionTarget around(std::optional<QString> preceding, std::optional<QString> after = std::nullopt,
                       qint64 selected = 0)
{
    InsertionTarget t;
    t.precedingText = preceding;
    if (preceding && !preceding->isEmpty())
        t.charBefore = preceding->right(1);
    t.charAfter = after;
    t.selectedLength = selected;
    return t;
}
}

TEST(SmartSpacing, JoinsTextToTheField)
{
    struct Case {
        const char* name;
        QString text;
        InsertionTarget target;
        bool cjk;
        QStringList terms;
        QString expected;
    };
    InsertionTarget chromium = around(u"Hello th"_s);
    chromium.isChromiumFamily = true;
    InsertionTarget placeholder = around(u"Write a message"_s);
    placeholder.placeholderValue = u"Write a message"_s;
    const Case cases[] = {
        {"continues a sentence", u"Hello there"_s, around(u"Hello th"_s), false, {}, u" hello there"_s},
        {"I keeps its capital", u"I think so"_s, around(u"ok"_s), false, {}, u" I think so"_s},
        {"acronym keeps its capital", u"API keys expire"_s, around(u"the"_s), false, {}, u" API keys expire"_s},
        {"dictionary term keeps its capital",
         u"Talvora is great"_s,
         around(u"and"_s),
         false,
         {u"Talvora"_s},
         u" Talvora is great"_s},
        {"without the term it is lowered", u"Talvora is great"_s, around(u"and"_s), false, {}, u" talvora is great"_s},
        {"multi-word term protects its first word",
         u"Quive Labs rock"_s,
         around(u"and"_s),
         false,
         {u"Quive Labs"_s},
         u" Quive Labs rock"_s},
        {"a name said twice",
         u"Anna said Anna will come"_s,
         around(u"and"_s),
         false,
         {},
         u" Anna said Anna will come"_s},
        {"a repeat after a sentence end is no name",
         u"Hello there. Hello again"_s,
         around(u"x"_s),
         false,
         {},
         u" hello there. Hello again"_s},
        {"chromium keeps the capital", u"Hello there"_s, chromium, false, {}, u" Hello there"_s},
        {"empty field", u"Hello"_s, around(u""_s), false, {}, u"Hello"_s},
        {"field showing its placeholder", u"Hello"_s, placeholder, false, {}, u"Hello"_s},
        {"real preceding text", u"Hello"_s, around(u"Draft already typed"_s), false, {}, u" hello"_s},
        {"after an opening bracket", u"Hello"_s, around(u"("_s), false, {}, u"Hello"_s},
        {"after a curly quote", u"Hello"_s, around(u"\u201C"_s), false, {}, u"Hello"_s},
        {"after whitespace", u"Hello"_s, around(u"a "_s), false, {}, u"Hello"_s},
        {"latin after chinese", u"hello"_s, around(u"你好"_s), false, {}, u"hello"_s},
        {"latin after chinese with cjk spacing", u"hello"_s, around(u"你好"_s), true, {}, u" hello"_s},
        {"chinese after latin", u"你好"_s, around(u"abc"_s), false, {}, u"你好"_s},
        {"chinese after latin with cjk spacing", u"你好"_s, around(u"abc"_s), true, {}, u" 你好"_s},
        {"chinese after a full-width comma", u"你好"_s, around(u"好，"_s), true, {}, u"你好"_s},
        {"chinese after a latin full stop", u"你好"_s, around(u"end."_s), false, {}, u" 你好"_s},
        {"trailing space before a word", u"quick"_s, around(u"the "_s, u"b"_s), false, {}, u"quick "_s},
        {"no trailing space over a selection", u"quick"_s, around(u"the "_s, u"b"_s, 3), false, {}, u"quick"_s},
        {"text ending in a full stop", u"Done."_s, around(u""_s, u"N"_s), false, {}, u"Done. "_s},
        {"text ending in chinese", u"好"_s, around(u""_s, u"N"_s), false, {}, u"好"_s},
        {"e-mail address keeps its case",
         u"Mia@example.org wrote"_s,
         around(u"from"_s),
         false,
         {},
         u" Mia@example.org wrote"_s},
        {"unreadable context invents nothing", u"Hello"_s, InsertionTarget(), false, {}, u"Hello"_s},
        {"punctuation first", u", and"_s, around(u"one"_s), false, {}, u", and"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applySpacing(c.text, c.target, c.cjk, c.terms), c.expected) << c.name;
}

TEST(SmartSpacing, CharacterClasses)
{
    EXPECT_TRUE(isCJK(u"漢"_s));
    EXPECT_FALSE(isCJK(u"a"_s));
    EXPECT_TRUE(isCJKPunct(u"，"_s));
    EXPECT_FALSE(isCJKPunct(u","_s));
    EXPECT_TRUE(keepsInitialCapital(u"I\u2019m here"_s, {}));
    EXPECT_FALSE(keepsInitialCapital(u"Hello"_s, {}));
}

using AccessibilityWrite = InsertionFixture;

TEST_F(AccessibilityWrite, EditableAndDirectWriteRules)
{
    InsertionTarget t;
    EXPECT_FALSE(isEditableTarget(ax, t));
    const auto field = frontField(u"x"_s, {0, 0}, u"AXTextField"_s);
    t.element = field;
    t.role = u"AXTextField"_s;
    t.bundleID = u"com.example.notes"_s;
    EXPECT_TRUE(isEditableTarget(ax, t));
    EXPECT_TRUE(canUseAccessibility(t));
    qputenv("VORLENTIC_FORCE_NO_TARGET", "1");
    EXPECT_FALSE(isEditableTarget(ax, t));
    qunsetenv("VORLENTIC_FORCE_NO_TARGET");

    t.role = u"AXButton"_s;
    ax.setSettable(field, N::selectedText, false);
    ax.setSettable(field, N::value, true);
    EXPECT_FALSE(isEditableTarget(ax, t)) << "a listed non-editable role";
    t.role = u"AXCustom"_s;
    EXPECT_TRUE(isEditableTarget(ax, t)) << "a settable value";

    for (const auto role : {u"AXComboBox", u"AXSearchField", u"AXGroup"}) {
        t.role = QString::fromUtf16(role);
        EXPECT_FALSE(canUseAccessibility(t));
    }
    t.role = u"AXTextArea"_s;
    t.bundleID = u"com.anthropic.claudefordesktop"_s;
    EXPECT_FALSE(canUseAccessibility(t));
    t.bundleID.reset();
    EXPECT_FALSE(canUseAccessibility(t));
}

TEST_F(AccessibilityWrite, CharacterCountDecidesTheOutcome)
{
    struct Case {
        const char* name;
        qint64 countAfter; // forced after the write; -1 leaves the editor's own
        bool inserted;
        bool throws;
    };
    const Case cases[] = {
        {"count as expected", -1, true, false},
        {"off by two", 13, true, false},
        {"nothing inserted", 5, false, false},
        {"off by three, something inserted", 14, false, true},
    };
    for (const auto& c : cases) {
        const auto field = frontField(u"Hello"_s, {5, 0});
        if (c.countAfter >= 0)
            ax.onCall = [&, field, c](QStringView call) {
                if (call == N::selectedText)
                    ax.onCall = [&, field, c](QStringView next) {
                        if (next == N::numberOfCharacters)
                            ax.set(field, N::numberOfCharacters, c.countAfter);
                    };
            };
        InsertionTarget t;
        t.selectedLength = 0;
        bool inserted = false;
        bool threw = false;
        try {
            inserted = axInsert(ax, field, u" there"_s, t, [] { return true; });
        } catch (const InsertionError& error) {
            threw = true;
            EXPECT_EQ(error.kind(), InsertionError::Kind::unavailable);
        }
        ax.onCall = nullptr;
        EXPECT_EQ(inserted, c.inserted) << c.name;
        EXPECT_EQ(threw, c.throws) << c.name;
    }
    // A target that is no longer current is never written.
    const auto field = frontField(u"Hello"_s, {5, 0});
    const int writes = ax.writes(N::selectedText);
    EXPECT_FALSE(axInsert(ax, field, u"x"_s, InsertionTarget(), [] { return false; }));
    EXPECT_EQ(ax.writes(N::selectedText), writes);
    ax.setSettable(field, N::selectedText, false);
    EXPECT_FALSE(axInsert(ax, field, u"x"_s, InsertionTarget(), [] { return true; }));
}
