// What the dictionary page and its word sheet decide without a window: the
// banner, the title menu, columns, chip names, undo, and what a typed draft
// would do to the two texts and the store.
#include "hub/pages/dictionary/DictionaryPageLogic.h"
#include "hub/pages/dictionary/DictionaryWordSheetLogic.h"
#include "hub/pages/dictionary/LearnedWordsCopy.h"
#include "learning/dictionary/ManualWords.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Logic = DictionaryPageLogic;
namespace Sheet = DictionaryWordSheetLogic;
namespace Plans = DictionaryWordPlan;
using Chip = DictionaryGridModel::Chip;
using Notice = DictionaryListModel::Notice;

namespace {

Chip chip(Chip::Kind kind, const QString& text, std::optional<QString> spoken = {}, std::optional<QUuid> id = {})
{
    return {.id = u"x"_s, .kind = kind, .text = text, .spoken = std::move(spoken), .termID = id, .date = std::nullopt};
}

}

TEST(DictionaryPageLogic, BannerFollowsLearningAndTheStore)
{
    const struct {
        bool coordinator, available, on;
        Notice notice;
        std::optional<DictionaryNoticeBanner> banner;
    } cases[] = {
        {true, true, true, Notice::none, std::nullopt},
        {true, true, false, Notice::none, DictionaryNoticeBanner{{Logic::learningOffLine}, false}},
        {true, false, true, Notice::none,
         DictionaryNoticeBanner{{LearnedWordsCopy::pausedExplanation, LearnedWordsCopy::savedWordsStillWork,
                                 LearnedWordsCopy::manualPath},
                                false}},
        {true, false, false, Notice::readOnly,
         DictionaryNoticeBanner{{LearnedWordsCopy::readOnlyNoticeLearningOff, LearnedWordsCopy::pausedExplanation,
                                 LearnedWordsCopy::manualPath},
                                true}},
        {true, true, false, Notice::recovered,
         DictionaryNoticeBanner{{LearnedWordsCopy::recoveredNoticeLearningOff, Logic::learningOffLine}, true}},
        {false, false, true, Notice::none, std::nullopt},
        {false, true, true, Notice::partial, DictionaryNoticeBanner{{LearnedWordsCopy::partialNotice}, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Logic::banner(c.coordinator, c.available, c.on, c.notice), c.banner);
}

TEST(DictionaryPageLogic, MenuColumnsAndNames)
{
    EXPECT_EQ(Logic::titleMenu(false, true, true).size(), 1u);
    const auto menu = Logic::titleMenu(true, false, true);
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[2].kind, DictionaryTitleMenuItem::Kind::separator);
    EXPECT_FALSE(menu[3].enabled);
    EXPECT_TRUE(Logic::titleMenu(true, true, true)[3].enabled);
    EXPECT_FALSE(Logic::titleMenu(true, true, false)[3].enabled);

    for (const auto& [width, columns] : {std::pair{459.9, 1}, {460.0, 2}, {700.0, 2}, {700.5, 3}, {1040.0, 3}})
        EXPECT_EQ(Logic::columnCount(width), columns) << width;

    const Chip rule = chip(Chip::Kind::rule, u"QBR"_s, u"q b r"_s);
    EXPECT_EQ(Logic::removedToast(rule), u"Removed q b r \u2192 QBR from dictionary"_s);
    EXPECT_EQ(Logic::iconTooltip(rule, u"en"_s), u"Typed as \u201CQBR\u201D when you say \u201Cq b r\u201D"_s);
    Chip learned = chip(Chip::Kind::learned, u"Lorvik"_s);
    learned.date = u"2024-02-29"_s;
    EXPECT_EQ(Logic::iconTooltip(learned, u"en"_s), u"Learned from your correction \u00B7 Feb 29"_s);
    for (const QString& bad : {u"2026-02-30"_s, u"2026-1-5x"_s, QString()}) {
        learned.date = bad;
        EXPECT_EQ(Logic::iconTooltip(learned, u"en"_s), u"Auto-added"_s) << bad.toStdString();
    }
}

TEST(DictionaryPageLogic, UndoOnlyWhileNothingElseChanged)
{
    const DictionaryTexts texts{.dictionaryText = u"a\nb"_s, .replacementsText = u"x => y"_s};
    const auto removal = Logic::removal(chip(Chip::Kind::manual, u"b"_s), texts);
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->after.dictionaryText, u"a"_s);
    EXPECT_EQ(Logic::undoRemoval(removal->before, removal->after, removal->after), texts);
    DictionaryTexts changed = removal->after;
    changed.replacementsText += u"\nz => w"_s;
    EXPECT_EQ(Logic::undoRemoval(removal->before, removal->after, changed), std::nullopt);
    EXPECT_FALSE(Logic::removal(chip(Chip::Kind::learned, u"c"_s, std::nullopt, QUuid::createUuid()), texts));
    EXPECT_EQ(Logic::removalToast(LearnedTermStore::ChangeOutcome::saveFailed, chip(Chip::Kind::learned, u"c"_s), {}),
              Sheet::saveFailedMessage);
    EXPECT_EQ(Logic::removalToast(LearnedTermStore::ChangeOutcome::notFound, chip(Chip::Kind::learned, u"c"_s), {}),
              std::nullopt);
}

TEST(DictionaryWordSheetLogic, EvaluatesDrafts)
{
    const QUuid termID = QUuid::createUuid();
    const std::vector<LearnedTermStore::Term> terms{
        {.id = termID, .term = u"Lorvik"_s, .provenance = LearnedTermStore::Provenance::learned, .created = {}, .updated = {}}};
    const DictionaryTexts texts{.dictionaryText = u"Qenta\nVelour"_s, .replacementsText = u"q b r => QBR"_s};
    const QList<Replacement> rules = RuleLines::rules(texts.replacementsText);
    const Chip manual = chip(Chip::Kind::manual, u"Qenta"_s);
    const Chip rule = chip(Chip::Kind::rule, u"QBR"_s, u"q b r"_s);
    const Chip learned = chip(Chip::Kind::learned, u"Lorvik"_s, std::nullopt, termID);
    const auto edit = [](const Chip& c, const QString& text) { return DictionaryWordDraft::editing(c, text); };
    DictionaryWordDraft toRule = DictionaryWordDraft::editing(manual);
    toRule.replacesSpokenPhrase = true;
    toRule.spoken = u"ken ta"_s;
    DictionaryWordDraft ruleToWord = DictionaryWordDraft::editing(rule);
    ruleToWord.replacesSpokenPhrase = false;
    DictionaryWordDraft ruleToKnownWord = ruleToWord;
    ruleToKnownWord.text = u"velour"_s;

    const struct {
        const char* name;
        DictionaryWordDraft draft;
        bool canChange;
        std::optional<DictionaryTexts> after; // none: no plan, or nothing written
        std::optional<QString> message;
    } cases[] = {
        {"new word", DictionaryWordDraft::adding(u" Orvalis "_s, {}, false), true,
         DictionaryTexts{u"Qenta\nVelour\nOrvalis"_s, texts.replacementsText}, std::nullopt},
        {"duplicate", DictionaryWordDraft::adding(u"QENTA"_s, {}, false), true, std::nullopt,
         ManualWords::duplicateMessage},
        {"list", DictionaryWordDraft::adding(u"a, qenta\nb"_s, {}, false), true,
         DictionaryTexts{u"Qenta\nVelour\na\nb"_s, texts.replacementsText}, std::nullopt},
        {"new rule", DictionaryWordDraft::adding(u"Lorvik"_s, u"lor vik"_s, true), true,
         DictionaryTexts{texts.dictionaryText, u"q b r => QBR\nlor vik => Lorvik"_s}, std::nullopt},
        {"taken phrase", DictionaryWordDraft::adding(u"X"_s, u"Q B R"_s, true), true, std::nullopt,
         RuleLines::duplicateMessage},
        {"case change", edit(manual, u"QENTA"_s), true, DictionaryTexts{u"QENTA\nVelour"_s, texts.replacementsText},
         std::nullopt},
        {"word to rule", toRule, true, DictionaryTexts{u"Velour"_s, u"q b r => QBR\nken ta => Qenta"_s}, std::nullopt},
        {"rule to word", ruleToWord, true, DictionaryTexts{u"Qenta\nVelour\nQBR"_s, QString()}, std::nullopt},
        {"rule to a word already there", ruleToKnownWord, true, DictionaryTexts{texts.dictionaryText, QString()},
         std::nullopt},
        {"read-only store", edit(learned, u"Lorvyk"_s), false, std::nullopt, u"notice"_s},
    };
    for (const auto& c : cases) {
        const DictionaryWordEvaluation result = Sheet::evaluate(c.draft, texts, rules, terms, c.canChange, u"notice"_s);
        EXPECT_EQ(result.message, c.message) << c.name;
        const std::optional<DictionaryTexts> after = result.plan ? Sheet::texts(*result.plan, texts) : std::nullopt;
        EXPECT_EQ(after, c.after) << c.name;
    }

    const auto list = Sheet::evaluate(DictionaryWordDraft::adding(u"a, qenta\n<b>"_s, {}, false), texts, rules, terms,
                                      true, {});
    EXPECT_EQ(list.buttonTitle, u"Add 1 word"_s);
    EXPECT_EQ(list.listLines, (QStringList{u"1 new word"_s, u"1 was already in your dictionary."_s,
                                           u"1 entry was skipped (over 100 characters or containing < or >)."_s}));
    const auto toast = Sheet::toast(*list.plan);
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->sticky);

    const auto store = Sheet::evaluate(edit(learned, u" Lorvyk "_s), texts, rules, terms, true, {});
    ASSERT_TRUE(store.plan && std::holds_alternative<Plans::EditStoreWord>(*store.plan));
    EXPECT_EQ(Sheet::chipID(*store.plan), u"edited-"_s + termID.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_TRUE(std::holds_alternative<Plans::Unchanged>(
        *Sheet::evaluate(edit(learned, u"Lorvik"_s), texts, rules, terms, true, {}).plan));
    EXPECT_TRUE(std::holds_alternative<QString>(Sheet::storeOutcome(LearnedTermStore::ChangeOutcome::stale, {})));
    EXPECT_TRUE(std::holds_alternative<Sheet::CloseSheet>(
        Sheet::storeOutcome(LearnedTermStore::ChangeOutcome::notFound, {})));
}
