// The manual words and rule lines as the dictionary pages edit them, and the
// word-list import they share with a pasted list.
#include "learning/dictionary/DictionaryConversion.h"
#include "learning/dictionary/LearnedWordEdit.h"
#include "learning/dictionary/ManualWords.h"
#include "learning/dictionary/RuleLines.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "product/DictionaryImport.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ManualWords, RemovingKeepsEveryOtherByte)
{
    const struct {
        QString before;
        QString after;
    } cases[] = {
        {u"alpha\nbeta\ngamma"_s, u"alpha\ngamma"_s},
        {u"beta\nalpha"_s, u"alpha"_s},
        {u"alpha\nbeta\n"_s, u"alpha\n"_s},
        {u"alpha, beta, gamma"_s, u"alpha, gamma"_s},
        {u"beta, alpha"_s, u" alpha"_s},
        {u"beta\nalpha, BETA\n   beta   \ngamma"_s, u"alpha\ngamma"_s},
        {u"beta"_s, QString()},
        {u"alpha\n\nbeta\n\ngamma"_s, u"alpha\n\n\ngamma"_s},
        {u"beta, <beta>"_s, u" <beta>"_s},
        {u"alpha\ngamma"_s, u"alpha\ngamma"_s},
        {u"alpha\r\ngamma\nbeta"_s, u"alpha\r\ngamma"_s},
        {u"beta, \nalpha"_s, u"alpha"_s},
        {u"# list\nBe\u0301ta\nbeta"_s, u"# list\nBe\u0301ta"_s}, // a decomposed twin is another word
    };
    for (const auto& c : cases) {
        for (const QString& word : {u"beta"_s, u"BETA"_s, u"  beta "_s})
            EXPECT_EQ(ManualWords::removing(word, c.before), c.after) << c.before.toStdString();
    }
}

TEST(ManualWords, ReplacingEditsOneEntryInPlace)
{
    const struct {
        QString oldWord, newWord, before;
        std::optional<QString> after;
    } cases[] = {
        {u"beta"_s, u"delta"_s, u"alpha, beta ,gamma"_s, u"alpha, delta ,gamma"_s},
        {u"beta"_s, u"delta"_s, u"alpha\n  beta\ngamma"_s, u"alpha\n  delta\ngamma"_s},
        {u"beta"_s, u"delta"_s, u"beta, <beta>\nalpha"_s, u"delta, <beta>\nalpha"_s},
        {u"beta"_s, u"Beta"_s, u"beta\r\n, x\nbeta"_s, u"Beta\r\n, x"_s},
        {u"beta"_s, u" beta "_s, u"a\r\nb\nbeta"_s, u"a\r\nb\nbeta"_s},
        {u"missing"_s, u"delta"_s, u"alpha"_s, std::nullopt},
        {u"alpha"_s, u"  "_s, u"alpha"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualWords::replacing(c.oldWord, c.newWord, c.before), c.after) << c.before.toStdString();
}

TEST(ManualWords, AddingAppendsOneWordPerLine)
{
    EXPECT_EQ(ManualWords::adding(u" Lorvik "_s, QString()), u"Lorvik"_s);
    EXPECT_EQ(ManualWords::adding(u"Lorvik"_s, u"a"_s), u"a\nLorvik"_s);
    EXPECT_EQ(ManualWords::adding(u"Lorvik"_s, u"a\n"_s), u"a\nLorvik"_s);
    EXPECT_EQ(ManualWords::adding(u"  "_s, u"a"_s), u"a"_s);
    EXPECT_EQ(ManualWords::addingList({}, u"a"_s), u"a"_s);
    EXPECT_EQ(ManualWords::addingList({u"b"_s, u"c"_s}, u"a, x"_s), u"a, x\nb\nc"_s);
}

TEST(ManualWords, ValidatesWords)
{
    const QSet<QString> existing = ManualWords::keys(u"Lorvik, Qenta\n<skip>"_s);
    EXPECT_EQ(existing, (QSet<QString>{u"lorvik"_s, u"qenta"_s}));
    using P = ManualWords::Problem;
    const struct {
        QString word;
        std::optional<QString> editing;
        std::optional<P> problem;
    } cases[] = {
        {u"   "_s, std::nullopt, P::empty},
        {u"a,b"_s, std::nullopt, P::forbiddenCharacter},
        {u"a,\u0301b"_s, std::nullopt, P::forbiddenCharacter},
        {u"a\u2028b"_s, std::nullopt, P::forbiddenCharacter},
        {u"a<b"_s, std::nullopt, P::forbiddenCharacter},
        {QString(100, u'x'), std::nullopt, std::nullopt},
        {QString(101, u'x'), std::nullopt, P::tooLong},
        {u"  LORVIK "_s, std::nullopt, P::duplicate},
        {u"LORVIK"_s, u"Lorvik"_s, std::nullopt},
        {u"Qenta"_s, u"Lorvik"_s, P::duplicate},
        {u"Velour"_s, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualWords::validate(c.word, existing, c.editing), c.problem) << c.word.toStdString();
    EXPECT_EQ(ManualWords::key(u"Ve\u0301lour "_s), ManualWords::key(u"V\u00E9LOUR"_s));
    EXPECT_FALSE(ManualWords::message(P::empty));
    EXPECT_EQ(ManualWords::message(P::forbiddenCharacter), u"A word can\u2019t contain a comma, a line break, < or >."_s);
}

TEST(DictionaryImport, MergesLikeAPastedList)
{
    const struct {
        QString file;
        QStringList added;
        int duplicates, rejected;
    } cases[] = {
        {u"\uFEFFLorvik\r\nQenta\rVelour"_s, {u"Lorvik"_s, u"Qenta"_s, u"Velour"_s}, 0, 0},
        {u"# comment, with comma\n  # indented\nLorvik"_s, {u"Lorvik"_s}, 0, 0},
        {u"a, b,, ,c"_s, {u"a"_s, u"b"_s, u"c"_s}, 0, 0},
        {u"existing\nEXISTING\nnew\n NEW "_s, {u"new"_s}, 3, 0},
        {u"Ve\u0301lour\nV\u00E9lour"_s, {u"Ve\u0301lour"_s}, 1, 0},
        {QString(100, u'x') + u"\n"_s + QString(101, u'y') + u"\na<b\nc>d"_s, {QString(100, u'x')}, 0, 3},
    };
    for (const auto& c : cases) {
        const DictionaryImport::Result result = DictionaryImport::merge({u"Existing"_s}, c.file);
        EXPECT_EQ(result, (DictionaryImport::Result{.added = c.added, .duplicates = c.duplicates, .rejected = c.rejected}))
            << c.file.toStdString();
        EXPECT_EQ(ManualWords::list(c.file, {u"Existing"_s}), result);
    }
    EXPECT_FALSE(ManualWords::isList(u"two words"_s));
    for (const QString& list : {u"a,b"_s, u"a\nb"_s, u"a\rb"_s})
        EXPECT_TRUE(ManualWords::isList(list));
}

TEST(DictionaryImport, TenThousandLinesStayFast)
{
    QStringList lines;
    for (int i = 0; i < 10'000; ++i)
        lines.append(u"term%1"_s.arg(i % 9'000));
    const DictionaryImport::Result result = DictionaryImport::merge({u"TERM1"_s}, lines.join(u'\n'));
    EXPECT_EQ(result.added.size(), 8'999);
    EXPECT_EQ(result.duplicates, 1'001);
    EXPECT_EQ(ManualWords::addingList(result.added, QString()).count(u'\n'), 8'998);
}

TEST(DictionaryImport, Sentences)
{
    const auto identity = [](const QString& text) { return text; };
    EXPECT_EQ(DictionaryImport::summary({.added = {u"a"_s}, .duplicates = 0, .rejected = 0}, u"t.txt"_s, identity),
              u"Added 1 term from t.txt."_s);
    const DictionaryImport::Result mixed{.added = {u"a"_s, u"b"_s, u"c"_s}, .duplicates = 1, .rejected = 2};
    EXPECT_EQ(DictionaryImport::summary(mixed, u"t.txt"_s, identity),
              u"Added 3 terms from t.txt. 1 was already in your dictionary. 2 entries were skipped (over 100 "
              "characters or containing < or >)."_s);
    EXPECT_EQ(ManualWords::listPreview(mixed).first(), u"3 new words"_s);
    EXPECT_EQ(ManualWords::listPreview({}).first(), u"0 new words"_s);
    EXPECT_EQ(ManualWords::listPreview({.added = {u"a"_s}, .duplicates = 0, .rejected = 0}),
              QStringList{u"1 new word"_s});
    EXPECT_EQ(ManualWords::listSummary({.added = {u"a"_s}, .duplicates = 0, .rejected = 0}),
              QStringList{u"Added 1 word."_s});
    EXPECT_EQ(ManualWords::listAddTitle(1), u"Add 1 word"_s);
    EXPECT_EQ(ManualWords::listAddTitle(4), u"Add 4 words"_s);
}

TEST(RuleLines, ValidatesRules)
{
    const QList<Replacement> existing = RuleLines::rules(u"q b r => QBR"_s);
    using P = RuleLines::Problem;
    const struct {
        QString spoken, written;
        std::optional<QString> editing;
        std::optional<P> problem;
    } cases[] = {
        {u" "_s, u"x"_s, std::nullopt, P::empty},
        {u"a => b"_s, u"x"_s, std::nullopt, P::spokenForbidden},
        {u"a -> b"_s, u"x"_s, std::nullopt, P::spokenForbidden},
        {u"#tag"_s, u"x"_s, std::nullopt, P::spokenForbidden},
        {u"a"_s, u"x<y"_s, std::nullopt, P::writtenForbidden},
        {u"a = b"_s, u"x"_s, std::nullopt, std::nullopt},
        {u"a \u2192 b"_s, u"x"_s, std::nullopt, std::nullopt},
        {QString(100, u's'), QString(100, u'w'), std::nullopt, std::nullopt},
        {QString(101, u's'), u"w"_s, std::nullopt, P::tooLong},
        {u"s"_s, QString(101, u'w'), std::nullopt, P::tooLong},
        {u"Q B R"_s, u"x"_s, std::nullopt, P::duplicateSpoken},
        {u"Q B R"_s, u"x"_s, u"q b r"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleLines::validate(c.spoken, c.written, existing, c.editing), c.problem) << c.spoken.toStdString();
}

TEST(RuleLines, EditsOneLineAndKeepsTheRest)
{
    const QString text = u"# rules\r\nq b r -> QBR\r\nb => <x>\nlor vik = Lorvik\nQ B R => old\n"_s;
    const Replacement rule{.id = u"1"_s, .spoken = u"kyu bee"_s, .written = u"QB"_s};
    EXPECT_EQ(RuleLines::adding(rule, text), text + u"kyu bee => QB"_s);
    EXPECT_EQ(RuleLines::adding(rule, u"a = b"_s), u"a = b\nkyu bee => QB"_s);
    EXPECT_EQ(RuleLines::replacing(u"q b r"_s, rule, text),
              u"# rules\r\nkyu bee => QB\nb => <x>\nlor vik = Lorvik\n"_s);
    EXPECT_EQ(RuleLines::replacing(u"lor vik"_s, {.id = u"2"_s, .spoken = u"lor vik"_s, .written = u"Lorvik"_s}, text),
              text);
    EXPECT_EQ(RuleLines::replacing(u"missing"_s, rule, text), std::nullopt);
    EXPECT_EQ(RuleLines::removing(u"q b r"_s, text), u"# rules\r\nb => <x>\nlor vik = Lorvik\n"_s);
    EXPECT_EQ(RuleLines::removing(u"missing"_s, text), text);
}

TEST(LearnedWordEdit, AcceptsWhatTheStoreStores)
{
    const QUuid own = QUuid::createUuid();
    const std::vector<LearnedTermStore::Term> terms{
        {.id = own, .term = u"Lorvik"_s, .provenance = LearnedTermStore::Provenance::learned, .created = {}, .updated = {}},
        {.id = QUuid::createUuid(), .term = u"Qenta"_s, .provenance = LearnedTermStore::Provenance::edited,
         .created = {}, .updated = {}},
    };
    using P = LearnedWordEdit::Problem;
    const struct {
        QString text;
        std::optional<P> problem;
    } cases[] = {
        {u" "_s, P::empty},           {QString(64, u'a'), std::nullopt}, {QString(65, u'a'), P::invalid},
        {u"a\uFF1Bb"_s, P::invalid},  {u"QENTA"_s, P::duplicate},        {u"LORVIK"_s, std::nullopt},
        {u"Velour"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LearnedWordEdit::validate(c.text, own, terms), c.problem) << c.text.toStdString();
}

TEST(DictionaryConversion, LeavesExactlyOneEntry)
{
    const Replacement rule{.id = u"1"_s, .spoken = u"q b r"_s, .written = u"QBR"_s};
    EXPECT_EQ(DictionaryConversion::manualToRule(u"QBR"_s, rule, {.dictionaryText = u"a\nQBR"_s, .replacementsText = {}}),
              (DictionaryTexts{.dictionaryText = u"a"_s, .replacementsText = u"q b r => QBR"_s}));
    const DictionaryTexts rules{.dictionaryText = u"a"_s, .replacementsText = u"x => y\nq b r => QBR"_s};
    EXPECT_EQ(DictionaryConversion::ruleToManual(u"q b r"_s, u"QBR"_s, rules),
              (DictionaryTexts{.dictionaryText = u"a\nQBR"_s, .replacementsText = u"x => y"_s}));
    EXPECT_EQ(DictionaryConversion::ruleToManual(u"q b r"_s, u"a"_s, rules).dictionaryText, u"a"_s);
}
