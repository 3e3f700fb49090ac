#include "product/SharedProduct.h"
#include "product/DictationLanguage.h"
#include "product/TranslationLanguage.h"

#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace SP = SharedProduct;

TEST(SharedProduct, FixedListsInOrder)
{
    EXPECT_EQ(SP::navigation(), (QStringList{u"home"_s, u"history"_s, u"dictionary"_s, u"preferences"_s}));
    EXPECT_EQ(SP::onboardingSteps(),
              (QStringList{u"Permissions"_s, u"Microphone"_s, u"Shortcut"_s, u"Try it"_s, u"Ready"_s}));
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
    EXPECT_EQ(list.first(), (DictationLanguage{u"en"_s, u"English"_s}));
    EXPECT_EQ(list.last(), (DictationLanguage{u"et"_s, u"Eesti"_s}));
    EXPECT_EQ(list.at(1).name, u"中文"_s);
    EXPECT_EQ(list.at(11).name, QStringLiteral("हिन्दी"));
    EXPECT_EQ(list.at(33), (DictationLanguage{u"sl"_s, QStringLiteral("Slovenščina")}));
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
    EXPECT_EQ(guided, (QStringList{u"ca"_s, u"gl"_s, u"eu"_s}));
    EXPECT_EQ(list.first().code, QStringLiteral("en"));
    EXPECT_EQ(list.at(2).native, QStringLiteral("中文（繁體）"));

    const auto& catalan = TranslationLanguage::find(u"ca"_s);
    const auto& galician = TranslationLanguage::find(u"gl"_s);
    const auto& basque = TranslationLanguage::find(u"eu"_s);
    EXPECT_EQ(catalan.retryGuidance, basque.retryGuidance);
    EXPECT_NE(catalan.retryGuidance, galician.retryGuidance);
    EXPECT_TRUE(catalan.guidance.startsWith(u"Write standard Catalan (the Institut d'Estudis Catalans norm)"_s));
    EXPECT_TRUE(catalan.guidance.endsWith(QStringLiteral("(for example, «ANULAR» stays «ANULAR»).")));
    EXPECT_TRUE(galician.guidance.contains(QStringLiteral("never ã, õ, ç, lh, você or não.")));
    EXPECT_TRUE(basque.guidance.contains(u"(NIF stays NIF, CIF stays CIF)"_s));
    EXPECT_TRUE(galician.retryGuidance.startsWith(u"An earlier answer for this transcript came out with Portuguese"_s));
    EXPECT_TRUE(
        galician.retryGuidance.endsWith(catalan.retryGuidance.mid(catalan.retryGuidance.indexOf(u"Copy every"_s))));

    EXPECT_EQ(TranslationLanguage::find(u"zh-Hans"_s).name, QStringLiteral("Simplified Chinese"));
    EXPECT_EQ(TranslationLanguage::find(u"xx"_s).code, QStringLiteral("en"));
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

    EXPECT_EQ(SP::Defaults::maximumRecording, std::chrono::hours(2));
    EXPECT_EQ(SP::Defaults::silence, std::chrono::seconds(12));
    EXPECT_DOUBLE_EQ(SP::Defaults::translationFavoriteLimit, 4);
    EXPECT_EQ(SP::Defaults::recordingLimitWarning, std::chrono::minutes(1));
    EXPECT_EQ(SP::Defaults::emptyResultNotice, std::chrono::milliseconds(300));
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
        EXPECT_FALSE(base.endsWith(u'/'));
    }
    EXPECT_TRUE(SP::Defaults::talvenoraAccountAPI.startsWith(u"https://"_s));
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
    EXPECT_TRUE(SP::Copy::exampleVerbatimHelp.contains(u"transcriber's punctuation"_s));
    EXPECT_EQ(SP::Copy::recordingLimitWarning,
              QString::fromUtf8("Recording limit in {seconds} seconds \u2014 audio is saved"));
    EXPECT_EQ(SP::Copy::timeSaved, QStringLiteral("Est. time saved"));
    EXPECT_EQ(SP::Copy::resetConfirmationTitle, QStringLiteral("Reset Talvenora Quive?"));
}

TEST(DictationLanguage, NormalizedKeepsOfferedCodesOnceInOrder)
{
    EXPECT_EQ(DictationLanguage::normalized({u"de"_s, u"xx"_s, u"en"_s, u"de"_s, u"zh-Hans"_s}),
              (QStringList{u"de"_s, u"en"_s}));
    EXPECT_FALSE(DictationLanguage::normalized({u"xx"_s}).isEmpty());
    EXPECT_EQ(DictationLanguage::normalized({u"EN"_s}), DictationLanguage::systemDefault()) << "codes are exact";
    const std::pair<QStringList, QString> defaults[] = {
        {{u"nb-NO"_s, u"de_AT"_s}, u"no"_s}, {{u"pt_BR"_s}, u"pt"_s}, {{u"zh-Hans-CN"_s}, u"zh"_s},
        {{u"xx-YY"_s, u"de-CH"_s}, u"de"_s}, {{u"fil"_s}, u"tl"_s},   {{u"xx-YY"_s}, u"en"_s},
        {{u""_s, u"de"_s}, u"en"_s},         {{}, u"en"_s},
    };
    for (const auto& [preferred, code] : defaults)
        EXPECT_EQ(DictationLanguage::defaultCodes(preferred), QStringList{code}) << preferred.join(u',').toStdString();
    EXPECT_EQ(DictationLanguage::nameFor(u"ja"_s), QStringLiteral("日本語"));
    EXPECT_EQ(DictationLanguage::nameFor(u"xx"_s), QStringLiteral("xx"));
    EXPECT_EQ((DictationLanguage{u"de"_s, u"Deutsch"_s}).englishName(), QStringLiteral("German"));
}
