#include "cleanup/rules/AppCategory.h"
#include "cleanup/prompts/PromptOverrides.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class AppCategoryTest : public ::testing::Test {
protected:
    void TearDown() override { PromptOverrides::resetForTests(); }
};

TEST_F(AppCategoryTest, IdentifiersMapByTableThenRules)
{
    const std::vector<std::pair<std::optional<QString>, AppCategory>> cases{
        {u"com.apple.mail"_s, AppCategory::email},
        {u"com.apple.Mail"_s, AppCategory::other},
        {u"dev.warp.Warp-Stable"_s, AppCategory::terminal},
        {u"dev.warp.Warp-Preview"_s, AppCategory::terminal},
        {u"com.jetbrains.intellij"_s, AppCategory::code},
        {u"com.sublimetext.4"_s, AppCategory::code},
        {u"com.electron.lark"_s, AppCategory::chat},
        {u"com.bytedance.feishu.mac"_s, AppCategory::chat},
        {u"com.example.clarkson"_s, AppCategory::chat},
        {u"ai.perplexity.comet"_s, AppCategory::aiAssistant},
        {u"org.alacritty"_s, AppCategory::terminal},
        {u""_s, AppCategory::other},
        {std::nullopt, AppCategory::other},
        {u"org.example.unknown"_s, AppCategory::other},
    };
    for (const auto& [id, category] : cases)
        EXPECT_EQ(AppCategories::fromBundleID(id), category) << id.value_or(u"<none>"_s).toStdString();
}

TEST_F(AppCategoryTest, OnlyTerminalSkipsCapitalsAndOnlyCodeAndTerminalAreLiteral)
{
    for (const auto& row : EnumTable<AppCategory>::rows) {
        EXPECT_EQ(AppCategories::capitalizesSentences(row.value), row.value != AppCategory::terminal);
        EXPECT_EQ(AppCategories::isLiteral(row.value),
                  row.value == AppCategory::code || row.value == AppCategory::terminal);
        EXPECT_EQ(fromRaw<AppCategory>(row.raw), row.value);
    }
    EXPECT_FALSE(fromRaw<AppCategory>(u"Chat"));
}

TEST_F(AppCategoryTest, StyleLinesComeFromTheBuiltInTextOrTheOverride)
{
    for (const auto& row : EnumTable<AppCategory>::rows)
        EXPECT_FALSE(AppCategories::styleLine(row.value).isEmpty()) << row.raw.toString().toStdString();
    EXPECT_TRUE(AppCategories::styleLine(AppCategory::chat).startsWith(u"The text goes into a chat app"));
    PromptOverrides::appStyles() = u"chat:  short and casual\t\ncode:\n  email : formal: always"_s;
    EXPECT_EQ(AppCategories::styleLine(AppCategory::chat), u"short and casual"_s);
    EXPECT_EQ(AppCategories::styleLine(AppCategory::code), QString()) << "nothing after the colon";
    EXPECT_EQ(AppCategories::styleLine(AppCategory::email), u"formal: always"_s);
    EXPECT_EQ(AppCategories::styleLine(AppCategory::docs), QString());
}
}
