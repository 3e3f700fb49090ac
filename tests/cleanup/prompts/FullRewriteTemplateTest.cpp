#include "cleanup/prompts/FullRewriteTemplate.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QHash<QString, QString> values(std::initializer_list<std::pair<QString, QString>> pairs)
{
    QHash<QString, QString> out;
    for (const auto& [k, v] : pairs)
        out.insert(k, v);
    return out;
}

TEST(FullRewriteTemplateTest, RenderDropsOnlyLinesOfOneEmptyPlaceholder)
{
    const auto empty = values({{u"VOCABULARY"_s, QString()}, {u"CUSTOM"_s, QString()}});
    EXPECT_EQ(FullRewriteTemplate::render(u"A\n{{VOCABULARY}}\nB"_s, empty), u"A\nB"_s);
    EXPECT_EQ(FullRewriteTemplate::render(u"A\n{{VOCABULARY}}"_s, empty), u"A"_s);
    EXPECT_EQ(FullRewriteTemplate::render(u"A\n  {{CUSTOM}}  \nB"_s, empty), u"A\nB"_s);
    EXPECT_EQ(FullRewriteTemplate::render(u"A\n{{CUSTOM}}{{VOCABULARY}}\nB"_s, empty), u"A\n\nB"_s);
    EXPECT_EQ(FullRewriteTemplate::render(u"Chinese uses {{SCRIPT}} characters."_s,
                                          values({{u"SCRIPT"_s, u"Traditional"_s}})),
              u"Chinese uses Traditional characters."_s);
    EXPECT_EQ(FullRewriteTemplate::render(u"{{CUSTOM}} {{SCRIPT}}"_s,
                                          values({{u"CUSTOM"_s, u"{{SCRIPT}}"_s}, {u"SCRIPT"_s, u"Simplified"_s}})),
              u"{{SCRIPT}} Simplified"_s);
    EXPECT_EQ(FullRewriteTemplate::render(u"{{{STYLE}}} {{OTHER}}"_s, values({{u"STYLE"_s, u"S"_s}})),
              u"{S} {{OTHER}}"_s);
}

TEST(FullRewriteTemplateTest, Problems)
{
    EXPECT_EQ(FullRewriteTemplate::problems(u"{{STYLES}} {{style}} {{ STYLE }} {{}}"_s),
              (QStringList{u"unknown placeholder {{STYLES}}"_s, u"unknown placeholder {{style}}"_s,
                           u"unknown placeholder {{ STYLE }}"_s, u"unknown placeholder {{}}"_s}));
    EXPECT_EQ(FullRewriteTemplate::problems(u"{{STYLE}"_s), (QStringList{u"unmatched {{ or }}"_s}));
    EXPECT_TRUE(FullRewriteTemplate::problems(u"No placeholders at all."_s).isEmpty());
    EXPECT_TRUE(FullRewriteTemplate::problems(u"{{{STYLE}}}"_s).isEmpty());
    EXPECT_EQ(FullRewriteTemplate::problems(u"{{STYLS}} x }}"_s),
              (QStringList{u"unknown placeholder {{STYLS}}"_s, u"unmatched {{ or }}"_s}));
}

TEST(FullRewriteTemplateTest, CustomValueKeepsTheInstructionsUntrimmed)
{
    CleanupContext context;
    context.customInstructions = u"Use British spelling."_s;
    EXPECT_EQ(FullRewriteTemplate::values(context, u"Simplified"_s).value(u"CUSTOM"_s),
              u"Additional user style preferences (preserve meaning and details):\nUse British spelling."_s);
    context.customInstructions = u"   "_s;
    EXPECT_TRUE(FullRewriteTemplate::values(context, u"Simplified"_s).value(u"CUSTOM"_s).isEmpty());
    EXPECT_EQ(FullRewriteTemplate::values(context, u"Simplified"_s).size(), 10);
}
}
