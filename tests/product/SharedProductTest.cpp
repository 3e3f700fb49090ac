#include "product/SharedProduct.h"
#include "product/DictationLanguage.h"
#include "product/TranslationLanguage.h"

#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace SP = SharedProduct;

TEST(SharedProduct, FixedListsInOrder)
{
    EXPECT_EQ(SP::navigation(), (QStringList{"home", "history", "dictionary", "preferences"}));
    EXPECT_EQ(SP::onboardingSteps(), (QStringList{"Permissions", "Microphone", "Shortcut", "Try it", "Ready"}));
    // The same list object every time: built once.
    EXPECT_EQ(&SP::recognitionLanguages(), &DictationLanguage::all());
    EXPECT_EQ(&SP::translationLanguages(), &TranslationLanguage::all());
}

TEST(SharedProduct, RecognitionLanguagesHaveDistinctCodesAndKeepTheirScripts)
{
    const auto& list = SP::recognitionLanguages();
    ASSERT_EQ(list.size(), 47);
    QSet<QString> codes;
    for (const auto& language : list) {
        EXPECT_FALSE(language.name.isEmpty()) << qPrintable(language.code);
        codes.insert(language.code);
    }
    EXPECT_EQ(codes.size(), 47);
    EXPECT_EQ(list.first(), (DictationLanguage{"en", "English"}));
    EXPECT_EQ(list.last(), (DictationLanguage{"et", "Eesti"}));
    EXPECT_EQ(list.at(1).name, QStringLiteral("中文"));
    EXPECT_EQ(list.at(11).name, QStringLiteral("हिन्दी"));
    EXPECT_EQ(list.at(33), (DictationLanguage{"sl", QStringLiteral("Slovenščina")}));
    EXPECT_EQ(list.at(43).name, QStringLiteral("Íslenska"));
}

TEST(SharedProduct, TranslationTargetsCarryGuidanceOnlyForCatalanGalicianBasque)
{
    const auto& list = SP::translationLanguages();
    ASSERT_EQ(list.size(), 21);
    QSet<QString> codes;
    QStringList guided;
    for (const auto& language : list) {
        codes.insert(language.code);
        EXPECT_EQ(language.guidance.isEmpty(), language.retryGuidance.isEmpty()) << qPrintable(language.code);
        if (!language.guidance.isEmpty())
            guided << language.code;
    }
    EXPECT_EQ(codes.size(), 21);
    EXPECT_EQ(guided, (QStringList{"ca", "gl", "eu"}));
    EXPECT_EQ(list.first().code, QStringLiteral("en"));
    EXPECT_EQ(list.at(2).native, QStringLiteral("中文（繁體）"));

    const auto& catalan = TranslationLanguage::find("ca");
    const auto& galician = TranslationLanguage::find("gl");
    const auto& basque = TranslationLanguage::find("eu");
    EXPECT_EQ(catalan.retryGuidance, basque.retryGuidance);
    EXPECT_NE(catalan.retryGuidance, galician.retryGuidance);
    EXPECT_TRUE(catalan.guidance.startsWith("Write standard Catalan (the Institut d'Estudis Catalans norm)"));
    EXPECT_TRUE(catalan.guidance.endsWith(QStringLiteral("(for example, «ANULAR» stays «ANULAR»).")));
    EXPECT_TRUE(galician.guidance.contains(QStringLiteral("never ã, õ, ç, lh, você or não.")));
    EXPECT_TRUE(basque.guidance.contains("(NIF stays NIF, CIF stays CIF)"));
    EXPECT_TRUE(galician.retryGuidance.startsWith("An earlier answer for this transcript came out with Portuguese"));
    EXPECT_TRUE(
        galician.retryGuidance.endsWith(catalan.retryGuidance.mid(catalan.retryGuidance.indexOf("Copy every"))));

    EXPECT_EQ(TranslationLanguage::find("zh-Hans").name, QStringLiteral("Simplified Chinese"));
    EXPECT_EQ(TranslationLanguage::find("xx").code, QStringLiteral("en"));
}

TEST(SharedProduct, PaletteDefaultsAndMetricsSpotChecks)
{
    EXPECT_EQ(SP::line.light, 0x000000u);
    EXPECT_EQ(SP::line.dark, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(SP::line.lightAlpha, 0.05);
    EXPECT_DOUBLE_EQ(SP::line.darkAlpha, 0.09);
    EXPECT_DOUBLE_EQ(SP::hover.lightAlpha, 0.035);
    EXPECT_DOUBLE_EQ(SP::hover.darkAlpha, 0.05);
    EXPECT_EQ(SP::green.dark, 0x68D6B9u);
    EXPECT_EQ(SP::flag.light, 0xB3261Eu);

    EXPECT_DOUBLE_EQ(SP::Metrics::railTypeSize, 13.5);
    EXPECT_DOUBLE_EQ(SP::Metrics::overlayBarCount, 27);
    EXPECT_DOUBLE_EQ(SP::Metrics::onboardingContentWidth, 1060);

    EXPECT_DOUBLE_EQ(SP::Defaults::maximumRecordingSeconds, 7200);
    EXPECT_DOUBLE_EQ(SP::Defaults::silenceSeconds, 12);
    EXPECT_DOUBLE_EQ(SP::Defaults::translationFavoriteLimit, 4);
    EXPECT_DOUBLE_EQ(SP::Defaults::recordingLimitWarningSeconds, 60);
    EXPECT_DOUBLE_EQ(SP::Defaults::emptyResultNoticeMilliseconds, 300);
    EXPECT_TRUE(SP::Defaults::keepConnectionWarm);
    EXPECT_FALSE(SP::Defaults::keepMicWarm);
    EXPECT_FALSE(SP::Defaults::showIdleHandle);
}

TEST(SharedProduct, BaseAddressesHaveTheirSchemesAndPaths)
{
    for (const QString& base : {SP::Defaults::openAIBaseURL, SP::Defaults::anthropicBaseURL}) {
        const QUrl url(base, QUrl::StrictMode);
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << qPrintable(base);
        EXPECT_TRUE(url.path().isEmpty()) << qPrintable(base);
        EXPECT_FALSE(base.endsWith('/'));
    }
    EXPECT_TRUE(SP::Defaults::talvenoraAccountAPI.startsWith("https://"));
    EXPECT_EQ(QUrl(SP::Defaults::talvenoraAccountAPI).path(), QStringLiteral("/v0/location/us-east-1/users/"));
    EXPECT_EQ(QUrl(SP::Defaults::talvenoraAccountLogin).path(), QStringLiteral("/quive/sign-in"));
}

// The interface lookup finds translations by the exact English wording, so the
// typographic characters must be the real ones, not ASCII look-alikes.
TEST(SharedProduct, CopyKeepsTypographicCharacters)
{
    EXPECT_EQ(SP::Copy::emptyResultNotice, QString::fromUtf8("Didn\u2019t catch that \u2014 try again"));
    EXPECT_EQ(SP::Copy::examplePreservation,
              QString::fromUtf8("Keeps \u201Cmay\u201D and \u201Ctomorrow\u201D \u2014 your meaning stays yours."));
    EXPECT_TRUE(SP::Copy::translationFavoritesHelp.contains(QString::fromUtf8("press 1\u20134 to")));
    EXPECT_EQ(SP::Copy::resetAction, QString::fromUtf8("Reset app\u2026"));
    EXPECT_TRUE(
        SP::Copy::resetConfirmation.startsWith(QString::fromUtf8("Permanently delete this app\u2019s settings")));
    // The verbatim-example help uses a plain apostrophe.
    EXPECT_TRUE(SP::Copy::exampleVerbatimHelp.contains("transcriber's punctuation"));
    EXPECT_EQ(SP::Copy::recordingLimitWarning,
              QString::fromUtf8("Recording limit in {seconds} seconds \u2014 audio is saved"));
    EXPECT_EQ(SP::Copy::timeSaved, QStringLiteral("Est. time saved"));
    EXPECT_EQ(SP::Copy::resetConfirmationTitle, QStringLiteral("Reset Talvenora Quive?"));
}

TEST(DictationLanguage, NormalizedKeepsOfferedCodesOnceInOrder)
{
    EXPECT_EQ(DictationLanguage::normalized({"de", "xx", "en", "de", "zh-Hans"}), (QStringList{"de", "en"}));
    EXPECT_FALSE(DictationLanguage::normalized({"xx"}).isEmpty());
    EXPECT_EQ(DictationLanguage::systemDefault({"nb-NO", "de_AT", "de-DE", "fil"}), (QStringList{"no", "de", "tl"}));
    EXPECT_EQ(DictationLanguage::systemDefault({"xx-YY"}), QStringList{"en"});
    EXPECT_EQ(DictationLanguage::nameFor("ja"), QStringLiteral("日本語"));
    EXPECT_EQ(DictationLanguage::nameFor("xx"), QStringLiteral("xx"));
    EXPECT_EQ((DictationLanguage{"de", "Deutsch"}).englishName(), QStringLiteral("German"));
}
