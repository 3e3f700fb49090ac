// Literal preservation as a property: whatever cleanup does to the prose,
// every literal of the transcript comes back byte for byte.
#include "cleanup/rules/LocalCleanup.h"
#include "textrules/DictationPunctuation.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QStringList& corpus()
{
    static const QStringList literals{
        u"lina.moss+news@example.com"_s,
        u"O'Brien@Mail.Example.org"_s,
        u"\"quoted name\"@[10.0.0.1]"_s,
        u"https://example.com/um/uh?q=the%20the&x=1"_s,
        u"www.example.org/path_UM"_s,
        u"ftp://files.example.net/a,b"_s,
        u"/usr/local/bin/um-uh"_s,
        u"~/src/the_the/notes"_s,
        u"C:\\Users\\um\\file.txt"_s,
        u"report_final.pdf"_s,
        u"中文文件.md"_s,
        u"`let x = um; // uh uh`"_s,
        u"```\nfn main() { um(); }\n```"_s,
        u"\"she said um um\""_s,
        u"“嗯 嗯 curly”"_s,
        u"「引用 um」"_s,
        u"3.14159"_s,
        u"1,250,000"_s,
        u"12:45"_s,
        u"2026-12-17"_s,
        u"v2.0.1-rc.1"_s,
        u"com.example.App"_s,
        u"-0.5"_s,
    };
    return literals;
}

const QStringList& contexts()
{
    static const QStringList frames{
        u"um so please check %1 now"_s, u"uh the the file is %1, okay"_s,
        u"嗯 我们看一下 %1 然后再说"_s, u"%1"_s,
        u"you know, %1 and %1 again"_s, u"我我觉得 %1 很好"_s,
    };
    return frames;
}

TEST(LiteralRoundTripTest, LightCleanupKeepsEveryLiteralByteForByte)
{
    for (const QString& literal : corpus()) {
        for (const QString& frame : contexts()) {
            const QString text = frame.arg(literal);
            const qsizetype times = frame.count(u"%1"_s);
            for (const bool cjkSpacing : {true, false}) {
                const QString out = LocalCleanup::light(text, cjkSpacing);
                EXPECT_GE(out.count(literal), times) << text.toStdString() << " -> " << out.toStdString();
                const QString fallback
                    = LocalCleanup::fullRewriteFallback(text, cjkSpacing, AppCategory::chat, std::nullopt);
                EXPECT_GE(fallback.count(literal), times) << text.toStdString() << " -> " << fallback.toStdString();
            }
        }
    }
}

TEST(LiteralRoundTripTest, AnyTransformLeavesLiteralsAlone)
{
    const auto upper = [](const QString& t) { return t.toUpper(); };
    const auto spaced = [](const QString& t) { return u"  "_s + t + u" ."_s; };
    for (const QString& literal : corpus()) {
        const QString text = u"before "_s + literal + u" after"_s;
        for (const auto& transform :
             {std::function<QString(const QString&)>(upper), std::function<QString(const QString&)>(spaced)}) {
            const QString out = DictationPunctuation::preservingLiterals(text, transform);
            EXPECT_TRUE(out.contains(literal)) << literal.toStdString() << " -> " << out.toStdString();
        }
        EXPECT_TRUE(DictationPunctuation::preservesLiterals(text, LocalCleanup::light(text, true)))
            << literal.toStdString();
    }
}

// Set-aside literals take no part in deciding the text's language, and one
// input gives one output on every run: a French question keeps its space
// before "?" whatever literals stand beside it.
TEST(LiteralRoundTripTest, LiteralsNeverSwayTheLanguageAndRunsAgree)
{
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {u"中文文件.md Bonjour, ça va ?"_s, u"中文文件.md Bonjour, ça va ?"_s},
        {u"a.md b.md c.md d.md Bonjour, ça va ?"_s, u"a.md b.md c.md d.md Bonjour, ça va ?"_s},
        {u"see report.pdf, is it done ?"_s, u"see report.pdf, is it done?"_s},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 20; ++run)
            ASSERT_EQ(LocalCleanup::normalize(c.input, true), c.expected) << c.input.toStdString() << ", run " << run;
    }
}
}
