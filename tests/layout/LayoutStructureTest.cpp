#include "layout/LayoutStructure.h"

#include "LayoutTestSupport.h"

namespace {
using LayoutStructure::Check;
using LayoutStructure::Marker;

TEST(LayoutCheckTest, Slugs)
{
    using namespace LayoutStructure;
    const std::vector<std::pair<Check, QString>> cases{
        {Check::mismatch(Mismatch::itemCount), u"mismatch:itemCount"_s},
        {Check::mismatch(Mismatch::afterthoughtAsItem), u"mismatch:afterthoughtAsItem"_s},
        {Check::fixed(Fix::detach), u"fixed:detach"_s},
        {Check::refused(Refusal::idempotence), u"refused:idempotence"_s},
        {Check::valid(), u"valid"_s},
        {Check::notApplicable(), u"notApplicable"_s},
        {Check::notApplicableCounted(), u"notApplicable:counted"_s},
    };
    for (const auto& [check, slug] : cases)
        EXPECT_EQ(check.slug(), slug);
    EXPECT_EQ(Check::fixed(Fix::task), Check::fixed(Fix::task));
    EXPECT_NE(Check::fixed(Fix::task), Check::fixed(Fix::ordinal));
    EXPECT_NE(Check::refused(Refusal::count), Check::mismatch(Mismatch::itemCount));
}

TEST(ListMarkerTest, MarkersAtTheLineStart)
{
    const std::vector<std::pair<QString, std::optional<Marker>>> cases{
        {u"- item"_s, Marker{true, std::nullopt, 2}},
        {u"• item"_s, Marker{true, std::nullopt, 2}},
        {u"  * item"_s, Marker{true, std::nullopt, 4}},
        {u"1. item"_s, Marker{false, 1, 3}},
        {u"\t12)  item"_s, Marker{false, 12, 6}},
        {u"123. item"_s, std::nullopt},
        {u"1.x"_s, std::nullopt},
        {u"1. "_s, std::nullopt},
        {u"plain"_s, std::nullopt},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(LayoutStructure::marker(line), expected) << line.toStdString();
}

TEST(ListMarkerTest, CommandLinesKeepTheirLowerCaseWord)
{
    const auto first = [](const QString& line) { return line.split(u' ').first().toLower(); };
    for (const QString& line : {u"cargo build"_s, u"helm install"_s, u"go build"_s, u"snap up --beta"_s,
                                u"cat notes.txt"_s, u"tail -f server.log"_s, u"cp ./a b"_s,
                                u"env NODE_ENV=production"_s, u"yarn build:web"_s, u"aws s3 ls"_s, u"ls src/"_s})
        EXPECT_TRUE(LayoutStructure::startsCommandLine(line, first(line))) << line.toStdString();
    for (const QString& line : {u"go build the app"_s, u"snap up"_s, u"see notes.txt"_s, u"the notes.txt file"_s,
                                u"check the logs"_s, u"visit https://example.com"_s, u"note e.g. this"_s, u"hello"_s})
        EXPECT_FALSE(LayoutStructure::startsCommandLine(line, first(line))) << line.toStdString();
    EXPECT_EQ(LayoutStructure::bareToken(u"index.js),"_s), u"index.js"_s);
    EXPECT_EQ(LayoutStructure::bareToken(u"“done”"_s), u"“done"_s);
    EXPECT_EQ(LayoutStructure::bareToken(u".,!?"_s), QString());
}

TEST(ListMarkerTest, InventedHeadings)
{
    const QString transcript = u"please send the invoice and check the logs"_s;
    EXPECT_TRUE(LayoutStructure::inventedHeading(u"Tasks:"_s, transcript));
    EXPECT_TRUE(LayoutStructure::inventedHeading(u"Here are the following:"_s, transcript));
    EXPECT_FALSE(LayoutStructure::inventedHeading(u"Invoice tasks:"_s, transcript));
    EXPECT_FALSE(LayoutStructure::inventedHeading(u"Tasks."_s, transcript));
    EXPECT_FALSE(LayoutStructure::inventedHeading(u"- Tasks:"_s, transcript));
    EXPECT_FALSE(
        LayoutStructure::inventedHeading(u"These are all the things that need to happen today:"_s, transcript));
}

TEST(ListMarkerTest, WordTokens)
{
    const auto tokens = LayoutStructure::wordTokens(u"It’s 中文 v2, ok"_s);
    QStringList texts;
    for (const auto& t : tokens)
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{u"It’s"_s, u"中"_s, u"文"_s, u"v2"_s, u"ok"_s}));
    EXPECT_EQ(tokens[1].start, 5);
}
}
