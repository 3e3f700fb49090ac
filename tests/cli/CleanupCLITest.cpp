#include "cli/CleanupCLI.h"
#include "cleanup/prompts/FullRewriteTemplate.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "core/store/InMemoryDefaults.h"
#include "product/Settings.h"

#include "support/TextTestPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class CleanupCLITest : public ::testing::Test {
protected:
    void TearDown() override { PromptOverrides::resetForTests(); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(CleanupCLITest, DefaultsAndSwitches)
{
    auto o = CleanupCLI::parse({});
    EXPECT_FALSE(o.modeName);
    EXPECT_EQ(o.concurrency, 6);
    EXPECT_TRUE(o.fastPath && o.hedging && o.repair);
    EXPECT_FALSE(o.error);
    o = CleanupCLI::parse({u"--no-fast-path"_s, u"--vyn"_s, u"--no-vyn"_s, u"--no-hedge"_s, u"--no-repair"_s,
                           u"--simulate-early"_s, u"--continues"_s, u"--mode"_s, u"light"_s, u"--report=x"_s});
    EXPECT_FALSE(o.fastPath || o.hedging || o.repair);
    EXPECT_TRUE(o.simulateEarly && o.continues);
    EXPECT_EQ(o.vyn, false);
    EXPECT_EQ(o.modeName, u"light"_s);
    EXPECT_EQ(o.positional, (QStringList{u"--report=x"_s}));
}

TEST_F(CleanupCLITest, ValueErrorsStopTheScan)
{
    for (const QStringList& words : {QStringList{u"--concurrency"_s, u"0"_s}, QStringList{u"--concurrency"_s, u"-3"_s},
                                     QStringList{u"--concurrency"_s, u"many"_s}, QStringList{u"--concurrency"_s}})
        EXPECT_EQ(CleanupCLI::parse(words).error, u"--concurrency needs a positive number"_s);
    EXPECT_EQ(CleanupCLI::parse({u"--concurrency"_s, u"50"_s}).concurrency, 32);
    EXPECT_EQ(CleanupCLI::parse({u"--concurrency"_s, u"1"_s}).concurrency, 1);
    auto o = CleanupCLI::parse({u"--mode"_s, u"fast"_s, u"--no-hedge"_s});
    EXPECT_EQ(o.error, u"--mode must be full, light or verbatim"_s);
    EXPECT_TRUE(o.hedging);
    EXPECT_EQ(CleanupCLI::parse({u"--mode"_s}).error, u"--mode must be full, light or verbatim"_s);
}

TEST_F(CleanupCLITest, OptionalValues)
{
    auto o = CleanupCLI::parse({u"--app"_s, u"--continues"_s});
    EXPECT_EQ(o.bundleID, u"--continues"_s);
    EXPECT_FALSE(o.continues);
    o = CleanupCLI::parse({u"--app"_s, u"x"_s, u"--report"_s, u"r.json"_s, u"a"_s, u"b"_s, u"--app"_s});
    EXPECT_FALSE(o.bundleID);
    EXPECT_EQ(o.reportPath, u"r.json"_s);
    EXPECT_EQ(o.positional, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_FALSE(o.error);
}

TEST_F(CleanupCLITest, PromptFilesInstallOverrides)
{
    const QString light = write(u"light.txt"_s, "  My light contract \n");
    auto o = CleanupCLI::parse({u"--light-prompt-file"_s, light});
    EXPECT_FALSE(o.error);
    EXPECT_EQ(PromptOverrides::lightCleanup(), u"My light contract"_s);

    const QString blank = write(u"blank.txt"_s, " \n\n ");
    o = CleanupCLI::parse({u"--verifier-file"_s, blank});
    EXPECT_EQ(o.error, u"--verifier-file file is empty"_s);
    EXPECT_FALSE(PromptOverrides::verifier());

    EXPECT_EQ(CleanupCLI::parse({u"--repair-file"_s}).error, u"--repair-file needs a file path"_s);
    const QString missing = dir.filePath(u"missing.txt"_s);
    EXPECT_EQ(CleanupCLI::parse({u"--app-styles-file"_s, missing}).error,
              u"Could not read "_s + missing + u": No such file or directory"_s);
    EXPECT_TRUE(
        CleanupCLI::parse({u"--prompt-file"_s, dir.path()}).error->startsWith(u"Could not read "_s + dir.path()));
    const QString large = write(u"large.txt"_s, QByteArray(CleanupCLI::promptFileLimit + 1, 'a'));
    EXPECT_TRUE(CleanupCLI::parse({u"--prompt-file"_s, large}).error->startsWith(u"Could not read "_s + large));
    const QString binary = write(u"binary.txt"_s, QByteArray("\xff\xfe\x00", 3));
    EXPECT_TRUE(CleanupCLI::parse({u"--prompt-file"_s, binary}).error->contains(u"UTF-8"_s));
}

TEST_F(CleanupCLITest, SystemTemplatesAreCheckedBeforeInstalling)
{
    const QString bad = write(u"bad.txt"_s, "Use {{STYLES}} here");
    const auto o = CleanupCLI::parse({u"--system-prompt-file"_s, bad});
    ASSERT_TRUE(o.error);
    EXPECT_TRUE(o.error->startsWith(
        u"--system-prompt-file: unknown placeholder {{STYLES}}. Known placeholders: {{STYLE}} {{SCRIPT}}"_s));
    EXPECT_TRUE(o.error->endsWith(u"{{APP_STYLE}} {{CUSTOM}}"_s));
    EXPECT_FALSE(PromptOverrides::fullRewriteSystem());

    const QString good = write(u"good.txt"_s, "Write in {{SCRIPT}}.\n{{CUSTOM}}\n");
    EXPECT_FALSE(CleanupCLI::parse({u"--system-prompt-file"_s, good}).error);
    EXPECT_EQ(FullRewriteTemplate::current(), u"Write in {{SCRIPT}}.\n{{CUSTOM}}"_s);
    const auto prompt = CleanupCLI::systemPrompt(CleanupCLI::parse({u"--mode"_s, u"full"_s}));
    EXPECT_EQ(prompt, u"Write in Simplified."_s);
}

TEST_F(CleanupCLITest, ModesFollowFlagsThenSettings)
{
    Settings& settings = Settings::shared();
    EXPECT_FALSE(CleanupCLI::systemPrompt(CleanupCLI::parse({u"--mode"_s, u"verbatim"_s})));
    settings.setDictationMode(DictationMode::light);
    EXPECT_EQ(CleanupCLI::parse({}).mode(settings), DictationMode::clean);
    settings.setDictationMode(DictationMode::rewrite);
    EXPECT_EQ(CleanupCLI::parse({}).mode(settings), DictationMode::rewrite);
    EXPECT_EQ(CleanupCLI::parse({u"--mode"_s, u"light"_s}).mode(settings), DictationMode::clean);
    settings.setDictationMode(DictationMode::clean);
}
}

namespace {
TEST(CleanupCLIRequestTest, RequestsAndContextsFollowOptionsAndSettings)
{
    // The request reads the settings it is given, never the process's own.
    Settings::shared().setRewritePromptOverride(u"The process's style."_s);
    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setRewritePromptOverride(u"Short and plain."_s);
    settings.setCompactPrompt(true);
    const auto o = CleanupCLI::parse({u"--app"_s, u"com.apple.Terminal"_s, u"--continues"_s, u"--no-fast-path"_s});
    const auto r = o.request(u"raw"_s, DictationMode::rewrite, settings, std::nullopt, std::nullopt);
    EXPECT_EQ(r.rewritePromptOverride, u"Short and plain."_s);
    EXPECT_EQ(r.bundleID, u"com.apple.Terminal"_s);
    EXPECT_TRUE(r.continuesSentence);
    EXPECT_FALSE(r.allowFastPath);
    EXPECT_EQ(o.request(u"raw"_s, DictationMode::clean, settings, u"x"_s, u""_s).bundleID, u"x"_s);

    auto context = CleanupPipeline::context(r, settings);
    EXPECT_EQ(context.rewriteStyle, RewriteStyle::full);
    EXPECT_EQ(context.appCategory, AppCategory::terminal);
    EXPECT_FALSE(context.compact) << "compact only in clean mode";
    EXPECT_TRUE(context.rewritePromptOverride->endsWith(u"\nShort and plain."_s));
    EXPECT_TRUE(context.rewritePromptOverride->startsWith(u"Saved style from the user."_s));
    auto clean = r;
    clean.mode = DictationMode::clean;
    clean.precedingText = u"Hello, "_s;
    clean.continuesSentence = false;
    context = CleanupPipeline::context(clean, settings);
    EXPECT_TRUE(context.compact);
    EXPECT_TRUE(context.continuesSentence);
    EXPECT_EQ(context.rewriteStyle, RewriteStyle::light);
    settings.setRewritePromptOverride(QString());
    settings.setCompactPrompt(true);
}
}
