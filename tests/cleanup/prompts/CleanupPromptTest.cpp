#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/prompts/PublicPromptDefaults.h"
#include "textrules/EmailAddressFormatting.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class CleanupPromptTest : public ::testing::Test {
protected:
    void TearDown() override { PromptOverrides::resetForTests(); }
    CleanupContext context;
};

TEST_F(CleanupPromptTest, NumberedLightPromptKeepsRuleNumbers)
{
    context.spokenCommands = false;
    QString prompt = CleanupPrompt::system(context);
    EXPECT_TRUE(prompt.startsWith(PublicPromptDefaults::lightCleanup()));
    EXPECT_TRUE(prompt.contains(u"\n5. Fix a speech-recognition mistake"));
    EXPECT_FALSE(prompt.contains(u"\n6. "));
    EXPECT_FALSE(prompt.contains(u"\n7. "));
    EXPECT_TRUE(prompt.contains(EmailAddressFormatting::cleanupRule()));
    EXPECT_TRUE(prompt.contains(u"Chinese stays in Simplified characters."));
    EXPECT_TRUE(prompt.endsWith(u"It should be a 400.</output>"));
    context.dictionary = {u"Ravora"_s};
    prompt = CleanupPrompt::system(context);
    EXPECT_TRUE(
        prompt.contains(u"If you are not sure, leave it exactly as transcribed.\n7. Use the personal dictionary"));
    EXPECT_FALSE(prompt.contains(CleanupPrompt::vocabularyRule()));
}

TEST_F(CleanupPromptTest, CompactPromptCarriesVocabularyAndNoExamples)
{
    context.compact = true;
    context.dictionary = {u"Ravora"_s};
    context.appCategory = AppCategory::code;
    context.chineseVariant = ChineseVariant::traditional;
    const QString prompt = CleanupPrompt::system(context);
    EXPECT_TRUE(prompt.contains(CleanupPrompt::vocabularyRule()));
    EXPECT_FALSE(prompt.contains(u"7. Use the personal dictionary"));
    EXPECT_FALSE(prompt.contains(u"Examples of the expected amount of change"));
    EXPECT_TRUE(prompt.contains(u"Chinese uses Traditional characters."));
    EXPECT_TRUE(prompt.endsWith(AppCategories::styleLine(AppCategory::code)));
}

TEST_F(CleanupPromptTest, CustomInstructionsAndStyleLines)
{
    context.customInstructions = u" \n\t "_s;
    const QString blank = CleanupPrompt::system(context);
    EXPECT_FALSE(blank.contains(u"Additional rules from the user"));
    context.customInstructions = u"  Use British spelling.\n"_s;
    EXPECT_TRUE(CleanupPrompt::system(context).contains(
        u"\n\nAdditional rules from the user:\nUse British spelling.\n\nExamples"));
    PromptOverrides::appStyles() = u"chat: casual"_s;
    EXPECT_EQ(CleanupPrompt::system(context).count(u"casual"_s), 0) << "category other has no line now";
}

TEST_F(CleanupPromptTest, FullStyleUsesTheTemplateOnly)
{
    context.rewriteStyle = RewriteStyle::full;
    context.compact = true;
    context.spokenCommands = false;
    PromptOverrides::fullRewriteSystem()
        = u"Rules:\n{{SPOKEN_COMMANDS}}\n{{VOCABULARY}}\nChinese uses {{SCRIPT}} characters."_s;
    EXPECT_EQ(CleanupPrompt::system(context),
              u"Rules:\nDo not interpret spoken formatting commands.\nChinese uses Simplified characters."_s);
}

TEST_F(CleanupPromptTest, UserMessage)
{
    context.continuesSentence = true;
    EXPECT_EQ(CleanupPrompt::user(u"hi"_s, context),
              u"<continues_sentence/>\n<transcript>hi</transcript>\nReturn only the cleaned transcript."_s);
    context.continuesSentence = false;
    context.dictionary = {u"A"_s, u"B"_s};
    EXPECT_EQ(CleanupPrompt::user(u"hi"_s, context),
              u"<dictionary>A; B</dictionary>\n<transcript>hi</transcript>\nReturn only the cleaned transcript."_s);
}

TEST_F(CleanupPromptTest, ContinuesUnfinishedSentence)
{
    EXPECT_TRUE(CleanupPrompt::continuesUnfinishedSentence(u"Hello, "_s));
    EXPECT_TRUE(CleanupPrompt::continuesUnfinishedSentence(u"(see above)"_s));
    EXPECT_FALSE(CleanupPrompt::continuesUnfinishedSentence(u"Done."_s));
    EXPECT_FALSE(CleanupPrompt::continuesUnfinishedSentence(u"完成。"_s));
    EXPECT_FALSE(CleanupPrompt::continuesUnfinishedSentence(u"Hello\n"_s));
    EXPECT_FALSE(CleanupPrompt::continuesUnfinishedSentence(u"\"”’"_s));
    EXPECT_FALSE(CleanupPrompt::continuesUnfinishedSentence(std::nullopt));
    EXPECT_FALSE(CleanupPrompt::continuesUnfinishedSentence(u" \t"_s));
}

TEST_F(CleanupPromptTest, PostprocessAndLeakedTags)
{
    EXPECT_EQ(CleanupPrompt::postprocess(u" noise <output> Fine. </output> tail"_s), u"Fine."_s);
    EXPECT_EQ(CleanupPrompt::postprocess(u"<output> Fine."_s), u"<output> Fine."_s);
    EXPECT_EQ(CleanupPrompt::postprocess(u"“Fine.”"_s), u"Fine."_s);
    EXPECT_EQ(CleanupPrompt::postprocess(u"\"\""_s), u"\"\""_s);
    EXPECT_EQ(CleanupPrompt::postprocess(u"<transcript>Fine.</transcript>"_s), u"Fine."_s);
    EXPECT_EQ(CleanupPrompt::stripLeakedTags(u"<rewrite> Fine.<|im_end|>"_s, u"fine"_s), u"Fine."_s);
    EXPECT_EQ(CleanupPrompt::stripLeakedTags(u"Fine.</final></rewrite"_s, u"fine"_s), u"Fine."_s);
    EXPECT_EQ(CleanupPrompt::stripLeakedTags(u"Fine.<|im_end|>"_s, u"a <b>"_s), u"Fine.<|im_end|>"_s);
}

TEST_F(CleanupPromptTest, MaxTokens)
{
    EXPECT_EQ(CleanupPrompt::maxTokens(QString()), 300);
    EXPECT_EQ(CleanupPrompt::maxTokens(QString(1000, u'a')), 3300);
    EXPECT_EQ(CleanupPrompt::maxTokens(QString(5234, u'a')), 16000);
}

TEST_F(CleanupPromptTest, FullRewriteInstructions)
{
    EXPECT_EQ(CleanupPrompt::fullRewriteInstructions(u"  My style \n"_s), u"My style"_s);
    EXPECT_EQ(CleanupPrompt::fullRewriteInstructions(u" \n"_s), PublicPromptDefaults::fullRewrite());
    PromptOverrides::fullRewrite() = u"Mine"_s;
    EXPECT_EQ(CleanupPrompt::fullRewriteInstructions(std::nullopt), u"Mine"_s);
}
}
