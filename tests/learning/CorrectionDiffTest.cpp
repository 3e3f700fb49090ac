// The correction diff: normal form with raw offsets, the bounded edit
// script, locating and following the dictation, hunks and assessment.
#include "learning/diff/CorrectionDiff.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CorrectionDiff;

namespace {

Units units(const QString& text)
{
    return normalize(text).units;
}

std::vector<char16_t> chars(const char* text)
{
    std::vector<char16_t> result;
    for (; *text; ++text)
        result.push_back(char16_t(*text));
    return result;
}

Span span(int start, int end)
{
    return Span{start, end, false, false, false, false};
}

}

TEST(CorrectionDiffNormalize, CollapsesAndKeepsRawRanges)
{
    const struct {
        QString raw;
        QString normal;
        std::vector<int> starts;
        std::vector<int> ends;
    } cases[] = {
        {u"one\t  two"_s, u"one two"_s, {0, 1, 2, 3, 6, 7, 8}, {1, 2, 3, 6, 7, 8, 9}},
        {u"Hello\r\nPing"_s, u"Hello\nPing"_s, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
        {u"a \n b"_s, u"a\nb"_s, {0, 1, 4}, {1, 4, 5}},
        {u"a\n b"_s, u"a\nb"_s, {0, 1, 3}, {1, 3, 4}},
        {u"a  b"_s, u"a b"_s, {0, 1, 3}, {1, 3, 4}},
        {u"a\u200Bb"_s, u"ab"_s, {0, 2}, {1, 3}},
        {u"a\uFFFC\u00A0\u2028b"_s, u"a\nb"_s, {0, 2, 4}, {1, 4, 5}},
        {u"a\rb\u2029c"_s, u"a\nb\nc"_s, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        const Normalized n = normalize(c.raw);
        EXPECT_EQ(n.string(), c.normal) << c.raw.toStdString();
        EXPECT_EQ(n.rawStart, c.starts) << c.raw.toStdString();
        EXPECT_EQ(n.rawEnd, c.ends) << c.raw.toStdString();
        EXPECT_EQ(n.rawCount, c.raw.size());
    }
}

TEST(CorrectionDiffNormalize, DerivedMembers)
{
    const Normalized padded = normalize(u"\n  Ping\n"_s);
    const Normalized trimmed = padded.trimmed();
    EXPECT_EQ(trimmed.string(), u"Ping"_s);
    EXPECT_EQ(trimmed.rawStart, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(trimmed.rawCount, 8);
    EXPECT_TRUE(normalize(QString()).isBlank());
    EXPECT_TRUE(normalize(u" "_s).isBlank());
    EXPECT_TRUE(normalize(u"\n \n"_s).isBlank());
    EXPECT_FALSE(normalize(u" a"_s).isBlank());
    const Normalized text = normalize(u"abcd"_s);
    EXPECT_EQ(text.string(2, 2), QString());
    EXPECT_EQ(text.string(3, 1), QString());
    EXPECT_EQ(text.string(0, 5), QString());
    EXPECT_EQ(text.string(1, 3), u"bc"_s);
    EXPECT_EQ(text.rawOffset(text.count()), 4);
    EXPECT_EQ(text.rawEndOffset(text.count() + 5), text.rawEndOffset(text.count()));
    EXPECT_EQ(normalize(QString()).rawEndOffset(3), 0);
    EXPECT_EQ(matchKeys(units(u"a\nb"_s)), matchKeys(units(u"a b"_s)));
    // An unpaired surrogate reads as U+FFFD.
    EXPECT_EQ(normalize(QString(QChar(0xD800))).string(), QString(QChar(0xFFFD)));
}

TEST(CorrectionDiffChanges, MinimalScriptsAndTheLimit)
{
    EXPECT_TRUE(changes(chars("abc"), chars("abc")).empty());
    EXPECT_EQ(changes(chars("abc"), chars("axc")), (std::vector<Change>{{1, 2, 1, 2}}));
    EXPECT_EQ(changes(chars("a"), chars("aa")), (std::vector<Change>{{1, 1, 1, 2}}));
    // Shortest scripts: five edits each, changes in order with a common
    // element between them.
    auto edits = [](const std::vector<Change>& script) {
        int count = 0;
        for (size_t i = 0; i < script.size(); ++i) {
            count += (script[i].ob - script[i].oa) + (script[i].nb - script[i].na);
            if (i > 0) {
                EXPECT_GT(script[i].oa, script[i - 1].ob);
            }
        }
        return count;
    };
    EXPECT_EQ(edits(changes(chars("kitten"), chars("sitting"))), 5);
    EXPECT_EQ(edits(changes(chars("abcabba"), chars("cbabac"))), 5);
    std::vector<char16_t> a(2000, u'a');
    std::vector<char16_t> b(2001, u'b');
    EXPECT_EQ(changes(a, b), (std::vector<Change>{{0, 2000, 0, 2001}}));
    a.insert(a.begin(), u'x');
    b.insert(b.begin(), u'x');
    EXPECT_EQ(changes(a, b), (std::vector<Change>{{1, 2001, 1, 2002}}));
}

TEST(CorrectionDiffTracking, Locate)
{
    const Normalized field = normalize(u"Ping it. Ping it."_s);
    const Normalized delivered = normalize(u"Ping it."_s);
    EXPECT_EQ(locate(delivered, field, 17, std::nullopt), (Located{Located::Kind::found, 9}));
    EXPECT_EQ(locate(delivered, field, 8, std::nullopt), (Located{Located::Kind::found, 0}));
    EXPECT_EQ(locate(delivered, field, std::nullopt, std::nullopt).kind, Located::Kind::ambiguous);
    EXPECT_EQ(locate(delivered, normalize(u"Ping it.  Ping it."_s), 13, std::nullopt).kind,
              Located::Kind::ambiguous); // equidistant
    EXPECT_EQ(locate(normalize(u"Pong"_s), field, 4, std::nullopt).kind, Located::Kind::notFound);
    EXPECT_EQ(locate(normalize(QString()), field, 4, std::nullopt).kind, Located::Kind::notFound);
    const Normalized spaced = normalize(u"0123456789 Ping it. x Ping it."_s);
    EXPECT_EQ(locate(delivered, spaced, std::nullopt, 10), (Located{Located::Kind::found, 11}));
    EXPECT_EQ(locate(normalize(u"one\ntwo"_s), normalize(u"say one two"_s), std::nullopt, std::nullopt),
              (Located{Located::Kind::found, 4}));
    EXPECT_EQ(locate(normalize(u"one two"_s), normalize(u"say one\ntwo"_s), std::nullopt, std::nullopt),
              (Located{Located::Kind::found, 4}));
    EXPECT_EQ(occurrences(chars("aa"), chars("aaa")), (std::vector<int>{0, 1}));
}

TEST(CorrectionDiffTracking, MapFollowsEdits)
{
    const QString base = u"Say Kubernete now"_s; // the span is "Kubernete"
    const struct {
        const char* what;
        QString revised;
        Mapped expected;
    } cases[] = {
        {"edit inside", u"Say Kuberxnete now"_s, span(4, 14)},
        {"insert before", u"Please Say Kubernete now"_s, span(11, 20)},
        {"delete before", u"y Kubernete now"_s, span(2, 11)},
        {"typing behind", u"Say Kubernete later now"_s, span(4, 13)},
        {"letter behind", u"Say Kubernetes now"_s, span(4, 14)},
        {"bracket before", u"Say (Kubernete now"_s, span(5, 14)},
        {"span deleted", u"Say  now"_s, std::nullopt},
        {"field emptied", QString(), std::nullopt},
        {"replaced from before", u"SaZte now"_s, Span{2, 5, true, false, false, false}},
        {"replaced to behind", u"Say Kubxxw"_s, Span{4, 9, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(map(span(4, 13), units(base), units(c.revised)), c.expected);
    }
}

TEST(CorrectionDiffTracking, OpenEdgesAdmitRetypedWords)
{
    const Units start = units(u"Ping Lorvik now"_s); // the span is "Lorvik now"
    const Mapped cut = map(span(5, 15), start, units(u"Ping Lorvik "_s));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->tailOpen);
    const Mapped retyped = map(*cut, units(u"Ping Lorvik "_s), units(u"Ping Lorvik later"_s));
    ASSERT_TRUE(retyped);
    EXPECT_EQ(retyped->end, 17);
    const Mapped headCut = map(span(5, 15), start, units(u"Ping  now"_s));
    ASSERT_TRUE(headCut);
    EXPECT_TRUE(headCut->headOpen);
    const Mapped headRetyped = map(*headCut, units(u"Ping  now"_s), units(u"Ping Vask now"_s));
    ASSERT_TRUE(headRetyped);
    EXPECT_EQ(headRetyped->start, 5);
}

TEST(CorrectionDiffTracking, CoalescesChangesNearAnEdge)
{
    const Span s = span(10, 30);
    EXPECT_EQ(coalescedAtEdges({{8, 12, 8, 9}, {19, 20, 16, 18}}, s), (std::vector<Change>{{8, 20, 8, 18}}));
    EXPECT_EQ(coalescedAtEdges({{8, 12, 8, 9}, {20, 21, 17, 17}}, s).size(), 2u);
    EXPECT_EQ(coalescedAtEdges({{1, 2, 1, 1}, {8, 12, 7, 9}}, s), (std::vector<Change>{{1, 12, 1, 9}}));
}

TEST(CorrectionDiffTracking, AnchorsRelocateAndRebind)
{
    const Units text = units(u"Hello there. Ping Lorvik now. Bye"_s);
    const Span dictation = span(13, 29);
    const Anchors around = anchors(dictation, text, true, true);
    EXPECT_EQ(around.prefix.size(), 13u);
    const Mapped again = relocate(around, dictation, units(u"Hello there. Ping Lorvick now. Bye"_s), true, true);
    EXPECT_EQ(again, span(13, 30));
    EXPECT_FALSE(relocate(around, dictation, units(u"Hello there. x Hello there. Ping. Bye"_s), true, true));
    EXPECT_EQ(relocate(around, dictation, units(u"Hello\nthere. Ping now. Bye"_s), true, true), span(13, 22));

    const Anchors atStart = anchors(span(0, 4), units(u"Ping now"_s), true, true);
    EXPECT_TRUE(atStart.prefix.empty());
    EXPECT_TRUE(atStart.atFieldStart);
    EXPECT_EQ(relocate(atStart, span(0, 4), units(u"Pong now"_s), true, true), span(0, 4));
    EXPECT_FALSE(relocate(atStart, span(0, 4), units(u"Pong now"_s), false, true));

    const Anchors whole = anchors(span(0, 8), units(u"Ping now"_s), true, true);
    const Normalized spanText = normalize(u"Ping now"_s);
    EXPECT_TRUE(rebindAccepts(u"Ping now"_s, whole, span(0, 8), spanText, std::nullopt));
    EXPECT_FALSE(rebindAccepts(QString(), whole, span(0, 8), spanText, std::nullopt));
    EXPECT_FALSE(rebindAccepts(u"\n"_s, whole, span(0, 8), spanText, std::nullopt));
    EXPECT_FALSE(rebindAccepts(u"Type a message"_s, whole, span(0, 8), spanText, std::nullopt));
    EXPECT_TRUE(rebindAccepts(u"Hi there"_s, whole, span(0, 8), spanText, normalize(u"Hi there"_s)));
    EXPECT_TRUE(rebindAccepts(u"Hello there. Ping Lorvick now. Bye"_s, around, dictation,
                              normalize(u"Ping Lorvik now."_s), std::nullopt));
}

TEST(CorrectionDiffHunks, Tokens)
{
    auto kinds = [](const QString& text) {
        std::vector<TokenKind> result;
        for (const Token& token : tokens(text))
            result.push_back(token.kind);
        return result;
    };
    using K = TokenKind;
    EXPECT_EQ(kinds(u"ask Kubernetes now"_s), (std::vector<K>{K::word, K::space, K::word, K::space, K::word}));
    EXPECT_EQ(kinds(u"我和王"_s), (std::vector<K>{K::cjk, K::cjk, K::cjk}));
    EXPECT_EQ(kinds(u"김민준 called"_s), (std::vector<K>{K::word, K::space, K::word}));
    EXPECT_EQ(kinds(u"abc김"_s), (std::vector<K>{K::word, K::word}));
    EXPECT_EQ(tokens(u"v1.2"_s).size(), 1u);
    EXPECT_EQ(tokens(u"end."_s).back().kind, K::mark);
    EXPECT_EQ(tokenKey(tokens(u"a\r\nb"_s)[1]), u" "_s);
}

TEST(CorrectionDiffHunks, Hunks)
{
    const struct {
        QString original;
        QString revised;
        std::vector<std::tuple<QString, QString, int, int>> hunks; // old, new, oldWords, newWords
    } cases[] = {
        {u"run cube cuddle now"_s, u"run kubectl now"_s, {{u"cube cuddle"_s, u"kubectl"_s, 2, 1}}},
        {u"use Postgres today"_s, u"use Post Gres today"_s, {{u"Postgres"_s, u"Post Gres"_s, 1, 2}}},
        {u"send aa bb now"_s, u"send xx yy now"_s, {{u"aa bb"_s, u"xx yy"_s, 2, 2}}},
        {u"send aa to bb now"_s, u"send xx to yy now"_s, {{u"aa"_s, u"xx"_s, 1, 1}, {u"bb"_s, u"yy"_s, 1, 1}}},
        {u"send aa\nbb now"_s, u"send xx\nyy now"_s, {{u"aa"_s, u"xx"_s, 1, 1}, {u"bb"_s, u"yy"_s, 1, 1}}},
        {u"Tomorrow can join"_s, u"Tomorrow I can join"_s, {{u"?"_s, u"?"_s, 0, 1}}},
        {u"one two"_s, u"one  two"_s, {{u" "_s, u"  "_s, 0, 0}}},
        {u"now."_s, u"now!"_s, {{u"."_s, u"!"_s, 0, 0}}},
        {u"ping it"_s, u"Ping it"_s, {{u"ping"_s, u"Ping"_s, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revised.toStdString());
        const std::vector<Hunk> found = hunks(c.original, c.revised);
        ASSERT_EQ(found.size(), c.hunks.size());
        for (size_t i = 0; i < found.size(); ++i) {
            if (std::get<0>(c.hunks[i]) != u"?"_s) { // where the space goes is the script's choice
                EXPECT_EQ(found[i].old, std::get<0>(c.hunks[i]));
                EXPECT_EQ(found[i].revised, std::get<1>(c.hunks[i]));
            }
            EXPECT_EQ(found[i].oldWords, std::get<2>(c.hunks[i]));
            EXPECT_EQ(found[i].newWords, std::get<3>(c.hunks[i]));
        }
    }
    // A hunk found in a flattened field keeps the original's line break.
    const QString original = u"Dear team,\nping Lorvik today"_s;
    const std::vector<Hunk> flattened = hunks(original, u"Dear team, ping Lorvick today"_s);
    ASSERT_EQ(flattened.size(), 1u);
    EXPECT_EQ(applying(flattened.front(), original), u"Dear team,\nping Lorvick today"_s);
    EXPECT_EQ(applying(Hunk{5, 2, 0, 0, {}, u"x"_s, 0, 0}, original), original);
}

TEST(CorrectionDiffHunks, Assessment)
{
    const QString ten = u"one two three four five six seven eight nine ten"_s;
    const Assessment four = assess(ten, u"uno two tres four cinq six siete eight nine ten"_s);
    EXPECT_EQ(four.kind, Assessment::Kind::hunks);
    EXPECT_EQ(four.hunks.size(), 4u);
    EXPECT_EQ(assess(ten, u"uno two tres four cinq six siete eight nueve ten"_s),
              (Assessment{Assessment::Kind::rewrite, 5, {}}));
    const QString eight = u"aa bb cc dd ee ff gg hh"_s;
    EXPECT_EQ(assess(eight, u"xx bb yy dd zz ff ww hh"_s).kind, Assessment::Kind::hunks);
    EXPECT_EQ(assess(eight, u"xx bb yy dd zz ff ww vv"_s).kind, Assessment::Kind::rewrite);
    EXPECT_EQ(assess(u"aa bb cc"_s, u"xx bb yy"_s).kind, Assessment::Kind::hunks);
    EXPECT_EQ(assess(u"aa bb cc"_s, u"xx yy zz"_s).kind, Assessment::Kind::rewrite);
    EXPECT_EQ(assess(u"now."_s, u"now!"_s).kind, Assessment::Kind::unchanged);
    EXPECT_EQ(assess(u"a b"_s, u"a b"_s).kind, Assessment::Kind::unchanged);
    EXPECT_EQ(assess(u"First line\nsecond line\nthird"_s, u"First line second line third"_s).kind,
              Assessment::Kind::unchanged);
    EXPECT_TRUE(isLargeChange(u"aa bb cc"_s, u"xx yy zz"_s));

    const QString forty(40, u'a');
    EXPECT_FALSE(failsCharacterRatios(forty, QString(20, u'a')));
    EXPECT_TRUE(failsCharacterRatios(forty, QString(19, u'a')));
    EXPECT_FALSE(failsCharacterRatios(QString(39, u'a'), u"b"_s));
    EXPECT_EQ(assess(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh"_s + u"."_s, u"."_s),
              (Assessment{Assessment::Kind::rewrite, 1, {}}));
    EXPECT_EQ(assess(forty + u"."_s, u"!"_s), (Assessment{Assessment::Kind::rewrite, 1, {}}));
    EXPECT_EQ(assess(QString(40, u'.'), u"."_s), (Assessment{Assessment::Kind::rewrite, 0, {}}));
    EXPECT_EQ(characterChanges(u"a\nb"_s, u"a b"_s).added, 0);
}
