// The dictionary's list and grid models over manual words, rules and a
// store snapshot with learned, edited and suppressed terms.
#include "hub/pages/dictionary/DictionaryGridModel.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Filter = DictionaryListModel::Filter;
using Chip = DictionaryGridModel::Chip;
using Term = LearnedTermStore::Term;

namespace {

const QUuid learnedOld = QUuid::fromString(u"{00000000-0000-0000-0000-00000000000a}"_s);
const QUuid learnedNew = QUuid::fromString(u"{00000000-0000-0000-0000-00000000000b}"_s);
const QUuid learnedSameDay = QUuid::fromString(u"{00000000-0000-0000-0000-00000000000c}"_s);
const QUuid editedID = QUuid::fromString(u"{00000000-0000-0000-0000-00000000000d}"_s);

LearnedTermStore::Status status(LearnedTermStore::Status::Kind kind, const QString& reason = {})
{
    return {.kind = kind, .reason = reason};
}

Term term(const QUuid& id, const QString& text, LearnedTermStore::Provenance provenance, const QString& day)
{
    return {.id = id, .term = text, .provenance = provenance, .created = day, .updated = day};
}

LearnedTermStore::Snapshot storeSnapshot(LearnedTermStore::Status::Kind kind = LearnedTermStore::Status::Kind::ok)
{
    using P = LearnedTermStore::Provenance;
    return {.terms = {term(learnedOld, u"Qenta"_s, P::learned, u"2026-01-02"_s),
                      term(learnedNew, u"Vélour"_s, P::learned, u"2026-03-01"_s),
                      term(editedID, u"Orvalis"_s, P::edited, u"2026-02-01"_s),
                      term(learnedSameDay, u"Tamsk"_s, P::learned, u"2026-03-01"_s)},
            .suppressed = {{.key = u"Brakka"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}},
                           {.key = u" brakka"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}},
                           {.key = u"bad\nkey"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}}},
            .status = status(kind)};
}

struct Calls {
    QStringList log;
    DictionaryGridModel::Actions actions()
    {
        return {.forget = [this](const QUuid& id, auto) { log << u"forget "_s + id.toString(); },
                .removeAndSuppress = [this](const QUuid& id, auto) { log << u"suppress "_s + id.toString(); },
                .edit = [this](const QUuid&, const QString& text, auto) { log << u"edit "_s + text; },
                .allowAgain = [this](const QString& key, auto) { log << u"allow "_s + key; },
                .clearLearned = [this](auto) { log << u"clear"_s; }};
    }
    DictionaryListModel::Actions listActions()
    {
        return {.remove = [this](const QUuid& id) { log << u"remove "_s + id.toString(); },
                .edit = [this](const QUuid&, const QString& text) { log << u"edit "_s + text; },
                .clearLearned = [this] { log << u"clear"_s; },
                .allowAgain = [this](const QString& key) { log << u"allow "_s + key; }};
    }
};

QStringList ids(const std::vector<Chip>& chips)
{
    QStringList result;
    for (const Chip& chip : chips)
        result << chip.id;
    return result;
}

}

TEST(DictionaryListModel, RowsCountsAndLabels)
{
    DictionaryListModel model({u"Lorvik"_s, u"Brakka"_s}, storeSnapshot(), {}, true);
    QStringList all;
    for (const auto& row : model.rows())
        all << row.term;
    EXPECT_EQ(all, (QStringList{u"Lorvik"_s, u"Brakka"_s, u"Orvalis"_s, u"Qenta"_s, u"Vélour"_s, u"Tamsk"_s}));
    EXPECT_EQ(model.rows().front().id, u"manual-0"_s);
    EXPECT_EQ(model.counts(), (DictionaryListModel::Counts{.all = 6, .manual = 3, .learned = 3}));
    EXPECT_EQ(DictionaryListModel::filterLabel(Filter::manual, model.counts()), u"Manually added (3)"_s);
    model.setFilter(Filter::manual);
    EXPECT_EQ(model.rows().back().term, u"Orvalis"_s);
    EXPECT_EQ(model.suppressedKeys(), QStringList{u"brakka"_s});
    EXPECT_TRUE(model.hasLearned());
}

TEST(DictionaryListModel, NoticeAndEmptyLineFollowTheStore)
{
    using K = LearnedTermStore::Status::Kind;
    LearnedTermStore::Snapshot partial = storeSnapshot(K::readOnly);
    partial.status.reason = u"malformed-entries"_s;
    EXPECT_EQ(DictionaryListModel::notice(partial), DictionaryListModel::Notice::partial);
    partial.terms.clear();
    EXPECT_EQ(DictionaryListModel::notice(partial), DictionaryListModel::Notice::readOnly);
    EXPECT_EQ(DictionaryListModel::notice(storeSnapshot(K::recoveredFromMalformed)), DictionaryListModel::Notice::recovered);
    EXPECT_EQ(DictionaryListModel::notice(storeSnapshot(K::loading)), DictionaryListModel::Notice::none);

    const LearnedTermStore::Snapshot empty{.terms = {}, .suppressed = {}, .status = status(K::ok)};
    DictionaryListModel unavailable({u"a"_s}, empty, {}, false);
    unavailable.setFilter(Filter::learned);
    EXPECT_EQ(unavailable.emptyLine(), u"No auto-added words."_s);
    EXPECT_EQ(unavailable.emptyMessage(), u"No auto-added words yet."_s);
    DictionaryListModel loading({}, LearnedTermStore::Snapshot{.terms = {}, .suppressed = {}, .status = status(K::loading)},
                                {}, true);
    EXPECT_EQ(loading.emptyLine(), std::nullopt);
}

TEST(DictionaryListModel, EditsGoThroughActionsAndStopWhenReadOnly)
{
    Calls calls;
    DictionaryListModel model({u"Lorvik"_s}, storeSnapshot(), calls.listActions(), true);
    const auto rows = model.rows();
    model.beginEdit(rows[0]); // a manual word is never edited here
    EXPECT_FALSE(model.editingID());
    model.beginEdit(rows[1]);
    EXPECT_EQ(model.editText(), u"Orvalis"_s);
    model.setEditText(u"bad;word"_s);
    model.saveEdit();
    EXPECT_TRUE(model.editingID());
    model.setEditText(u"  Orvalys  "_s);
    model.saveEdit();
    EXPECT_FALSE(model.editingID());
    model.remove(rows[0]);
    model.clearLearned();
    EXPECT_EQ(calls.log, (QStringList{u"edit Orvalys"_s, u"clear"_s}));

    model.update(storeSnapshot(LearnedTermStore::Status::Kind::readOnly));
    model.remove(rows[1]);
    model.clearLearned();
    model.allowAgain(u"brakka"_s);
    EXPECT_EQ(calls.log.size(), 2);
}

TEST(DictionaryGridModel, ChipsOrderFilterAndSearch)
{
    const QList<Replacement> rules{{.id = u"1"_s, .spoken = u"desk nimble"_s, .written = u"DeskNimble"_s}};
    DictionaryGridModel grid(new DictionaryListModel({u"Lorvik"_s}, storeSnapshot(), {}, true), rules, {}, true, true);
    EXPECT_EQ(ids(grid.visibleChips()),
              (QStringList{u"learned-00000000-0000-0000-0000-00000000000C"_s, u"learned-00000000-0000-0000-0000-00000000000B"_s,
                           u"learned-00000000-0000-0000-0000-00000000000A"_s, u"edited-00000000-0000-0000-0000-00000000000D"_s,
                           u"rule-desk nimble"_s, u"manual-lorvik"_s}));
    EXPECT_EQ(grid.counts(), (DictionaryListModel::Counts{.all = 6, .manual = 3, .learned = 3}));
    EXPECT_EQ(grid.a11yLabel(Filter::manual), u"Manually added (3)"_s);

    const struct {
        Filter filter;
        QString query;
        QStringList texts;
    } cases[] = {
        {Filter::learned, {}, {u"Tamsk"_s, u"Vélour"_s, u"Qenta"_s}},
        {Filter::manual, {}, {u"Orvalis"_s, u"DeskNimble"_s, u"Lorvik"_s}},
        {Filter::all, u" SIMPLE "_s, {}},
        {Filter::all, u"NIMBLE"_s, {u"DeskNimble"_s}},
        {Filter::all, u"velo"_s, {u"Vélour"_s}},
        {Filter::learned, u"lorvik"_s, {}},
        {Filter::all, u"   "_s, {u"Tamsk"_s, u"Vélour"_s, u"Qenta"_s, u"Orvalis"_s, u"DeskNimble"_s, u"Lorvik"_s}},
    };
    for (const auto& c : cases) {
        QStringList texts;
        for (const Chip& chip : grid.chips(c.filter, c.query))
            texts << chip.text;
        EXPECT_EQ(texts, c.texts) << c.query.toStdString();
    }
    EXPECT_EQ(grid.emptyLines(Filter::all, u"zzz"_s), DictionaryGridModel::searchEmpty);
    EXPECT_EQ(grid.suppressedLine(), u"1 word won\u2019t be learned again \u00B7 Manage"_s);
    EXPECT_EQ(DictionaryGridModel::suppressedLine(3), u"3 words won\u2019t be learned again \u00B7 Manage"_s);
}

TEST(DictionaryGridModel, EmptyStatesPerFilter)
{
    const LearnedTermStore::Snapshot empty{.terms = {}, .suppressed = {}, .status = status(LearnedTermStore::Status::Kind::ok)};
    DictionaryGridModel available(new DictionaryListModel({}, empty, {}, true), {}, {}, true, true);
    EXPECT_EQ(available.emptyLines(Filter::all, {}),
              (DictionaryGridModel::EmptyLines{u"No words yet."_s, DictionaryGridModel::allEmptyHint}));
    EXPECT_EQ(available.emptyLines(Filter::manual, {}),
              (DictionaryGridModel::EmptyLines{u"No manually added words yet."_s, std::nullopt}));
    EXPECT_EQ(available.emptyLines(Filter::learned, {})->secondary, DictionaryGridModel::learnedEmptyHint);
    DictionaryGridModel unavailable(new DictionaryListModel({}, empty, {}, false), {}, {}, false, true);
    EXPECT_EQ(unavailable.emptyLines(Filter::learned, {}),
              (DictionaryGridModel::EmptyLines{u"No auto-added words."_s, std::nullopt}));
    EXPECT_EQ(unavailable.suppressedLine(), std::nullopt);
}

TEST(DictionaryGridModel, MenusAndStoreCalls)
{
    Calls calls;
    DictionaryGridModel grid(new DictionaryListModel({u"Lorvik"_s}, storeSnapshot(), {}, true), {}, calls.actions(),
                             true, true);
    const std::vector<Chip> chips = grid.chips(Filter::all, {});
    const Chip& learned = chips[0];
    const Chip& edited = chips[3];
    const Chip& manual = chips[4];
    EXPECT_EQ(grid.menuItems(learned).size(), 2u);
    EXPECT_EQ(DictionaryGridModel::menuItems(learned, true, false).back().title,
              DictionaryGridModel::removeAndSuppressTitle);
    EXPECT_EQ(DictionaryGridModel::menuItems(edited, true, false).size(), 2u);

    EXPECT_FALSE(grid.perform(DictionaryGridModel::MenuAction::remove, manual));
    EXPECT_FALSE(grid.perform(DictionaryGridModel::MenuAction::edit, learned));
    grid.list().beginEdit(grid.list().rows()[1]); // the edited term
    EXPECT_TRUE(grid.perform(DictionaryGridModel::MenuAction::remove, edited));
    EXPECT_FALSE(grid.list().editingID());
    EXPECT_TRUE(grid.forgetForConversion(learned));
    EXPECT_FALSE(grid.saveStoreEdit(learned, u"Orvalis"_s)); // another term's key
    EXPECT_TRUE(grid.saveStoreEdit(learned, u"  Tamsky "_s));
    EXPECT_EQ(calls.log, (QStringList{u"suppress "_s + editedID.toString(), u"forget "_s + learnedSameDay.toString(),
                                      u"edit Tamsky"_s}));

    const DictionaryTexts texts{.dictionaryText = u"Lorvik, x"_s, .replacementsText = u"a => b\r\nq b r => QBR"_s};
    EXPECT_EQ(DictionaryGridModel::textRemoval(manual, texts),
              (DictionaryTexts{.dictionaryText = u" x"_s, .replacementsText = texts.replacementsText}));
    const Chip rule{.id = u"rule-q b r"_s, .kind = Chip::Kind::rule, .text = u"QBR"_s, .spoken = u"q b r"_s,
                    .termID = std::nullopt, .date = std::nullopt};
    EXPECT_EQ(DictionaryGridModel::textRemoval(rule, texts)->replacementsText, u"a => b\r"_s);
    EXPECT_EQ(DictionaryGridModel::textRemoval(learned, texts), std::nullopt);

    grid.list().update(storeSnapshot(LearnedTermStore::Status::Kind::readOnly));
    calls.log.clear();
    EXPECT_FALSE(grid.menuItems(learned)[0].enabled);
    EXPECT_TRUE(grid.menuItems(manual)[0].enabled);
    EXPECT_FALSE(grid.perform(DictionaryGridModel::MenuAction::remove, learned));
    grid.allowAgain(u"brakka"_s);
    grid.clearLearned();
    EXPECT_TRUE(calls.log.isEmpty());
}
