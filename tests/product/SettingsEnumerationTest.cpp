#include "product/ChineseVariant.h"
#include "product/CleanupModel.h"
#include "product/DictationMode.h"
#include "product/GuardStrictness.h"
#include "product/InsertionMethod.h"
#include "product/LiveDelay.h"
#include "product/MicPreference.h"
#include "product/STTEngine.h"
#include "product/SecondaryTrigger.h"
#include "product/ServiceDistributionMode.h"
#include "product/TriggerKey.h"
#include "product/TriggerKeyCaptureError.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every raw value decodes to its own case and encodes back; near misses
// (letter case, padding, empty) decode to nothing.
template <typename E>
void expectExactRawValues(const QStringList& raws, const QStringList& nearMisses)
{
    const std::vector<E> cases = allCases<E>();
    ASSERT_EQ(cases.size(), std::size_t(raws.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), raws[qsizetype(i)]);
        EXPECT_EQ(fromRaw<E>(raws[qsizetype(i)]), cases[i]) << raws[qsizetype(i)].toStdString();
        EXPECT_FALSE(title(cases[i]).isEmpty());
    }
    for (const QString& raw : nearMisses)
        EXPECT_FALSE(fromRaw<E>(raw).has_value()) << raw.toStdString();
}

}

TEST(SettingsEnumerations, RawValuesDecodeExactly)
{
    expectExactRawValues<STTEngine>({u"openai-live"_s, u"openai-post"_s, u"assemblyai"_s},
                                    {u"Openai-post"_s, u"openai-post "_s, u"whisper"_s, u""_s});
    expectExactRawValues<LiveDelay>({u"minimal"_s, u"low"_s, u"medium"_s, u"high"_s, u"xhigh"_s},
                                    {u"Low"_s, u"x-high"_s});
    expectExactRawValues<ChineseVariant>({u"simplified"_s, u"traditional"_s}, {u"Traditional"_s, u"zh-tw"_s});
    expectExactRawValues<DictationMode>({u"clean"_s, u"light"_s, u"verbatim"_s, u"rewrite"_s}, {u"Clean"_s, u"full"_s});
    expectExactRawValues<CleanupModel>(
        {u"auto"_s, u"claude-sonnet-5"_s, u"claude-haiku-4-5"_s, u"gpt-6-luna"_s, u"gpt-5.6-luna"_s},
        {u"Auto"_s, u"automatic"_s, u"gpt-6"_s});
    expectExactRawValues<GuardStrictness>({u"loose"_s, u"normal"_s, u"strict"_s}, {u"Normal"_s});
    expectExactRawValues<SecondaryTrigger>({u"none"_s, u"rightOption"_s, u"rightCommand"_s, u"rightControl"_s},
                                           {u"rightoption"_s, u"fn"_s});
    expectExactRawValues<InsertionMethod>({u"auto"_s, u"paste"_s}, {u"Paste"_s, u"automatic"_s});
    expectExactRawValues<MicPreference>({u"builtIn"_s, u"systemDefault"_s}, {u"builtin"_s});
    EXPECT_EQ(fromRaw<ServiceDistributionMode>(u"personal"), ServiceDistributionMode::personal);
    EXPECT_FALSE(fromRaw<ServiceDistributionMode>(u"Hosted").has_value());
}

TEST(SettingsEnumerations, DerivedValuesFollowTheirTables)
{
    EXPECT_EQ(keychainAccount(STTEngine::assemblyAI), u"assemblyai"_s);
    EXPECT_EQ(sampleRate(STTEngine::assemblyAI), 16000.0);
    EXPECT_EQ(providerName(STTEngine::openAILive), u"OpenAI"_s);
    EXPECT_EQ(sampleRate(STTEngine::openAIPost), 24000.0);
    EXPECT_EQ(title(STTEngine::assemblyAI),
              QString::fromUtf8("AssemblyAI Universal-3.5 Pro Realtime \u2014 strongest on mixed \u4e2d/English"));
    EXPECT_EQ(openAICode(ChineseVariant::traditional), u"zh-tw"_s);
    EXPECT_TRUE(usesLLM(DictationMode::clean));
    EXPECT_FALSE(usesLLM(DictationMode::light));
    EXPECT_EQ(menuTitle(DictationMode::clean), u"Light cleanup"_s);
    EXPECT_EQ(preferenceTitle(DictationMode::light), u"Basic cleanup (local)"_s);
    EXPECT_LT(threshold(GuardStrictness::strict), threshold(GuardStrictness::normal));
    EXPECT_FALSE(triggerKey(SecondaryTrigger::none).has_value());
    EXPECT_EQ(triggerKey(SecondaryTrigger::rightCommand), TriggerKey::rightCommand);
}

TEST(SettingsEnumerations, CleanupModelFollowsTheAnthropicKey)
{
    EXPECT_EQ(resolved(CleanupModel::automatic, true), CleanupModel::sonnet5);
    EXPECT_EQ(resolved(CleanupModel::automatic, false), CleanupModel::luna6);
    EXPECT_EQ(resolved(CleanupModel::haiku45, false), CleanupModel::haiku45);
    EXPECT_EQ(resolved(CleanupModel::luna, true), CleanupModel::luna);
    EXPECT_TRUE(isAnthropic(CleanupModel::haiku45));
    EXPECT_EQ(keychainAccount(CleanupModel::haiku45), u"anthropic"_s);
    EXPECT_EQ(providerName(CleanupModel::luna6), u"OpenAI"_s);
}

TEST(SettingsEnumerations, ServiceDistributionModeIsPersonalOnlyWhenExactlyNamed)
{
    EXPECT_EQ(resolveServiceDistributionMode(QStringLiteral("personal")), ServiceDistributionMode::personal);
    for (const std::optional<QString>& value :
         {std::optional<QString>(), std::optional<QString>(u""_s), std::optional<QString>(u"Personal"_s),
          std::optional<QString>(u"hosted"_s)}) {
        EXPECT_EQ(resolveServiceDistributionMode(value), ServiceDistributionMode::hosted);
    }
    // This build carries no build information naming a mode.
    EXPECT_EQ(bundledServiceDistributionMode(), ServiceDistributionMode::hosted);
}

TEST(TriggerKey, FixedTriggersCarryTheirKeysAndMasks)
{
    EXPECT_EQ(TriggerKey::allCases().size(), 5u);
    EXPECT_EQ(TriggerKey(), TriggerKey::fn);
    EXPECT_EQ(TriggerKey::fn.keyCode(), 63);
    EXPECT_EQ(TriggerKey::fn.flagMask(), 0x800000u);
    EXPECT_TRUE(TriggerKey::fn.isModifierOnly());
    EXPECT_EQ(TriggerKey::controlOptionSpace.shortcutModifiers(), 0xC0000u);
    EXPECT_FALSE(TriggerKey::controlOptionSpace.isModifierOnly());
    EXPECT_EQ(TriggerKey::rightControl.flagMask(), 0x2000u);
    EXPECT_EQ(TriggerKey::rightControl.shortcutModifiers(), 0x40000u);
    EXPECT_EQ(TriggerKey::rightOption.shortName(), QString::fromUtf8("right \u2325"));
}

TEST(TriggerKey, DecodesOnlyValidStoredForms)
{
    struct Case {
        const char* raw;
        std::optional<QString> decodesTo; // raw value of the decoded trigger
    };
    const Case cases[] = {
        {"fn", u"fn"_s},
        {"rightCommand", u"rightCommand"_s},
        {"custom:9:1048576", u"custom:9:1048576"_s}, // command-V
        {"custom:122:0", u"custom:122:0"_s}, // F1 alone
        {"custom:0:655360", u"custom:0:655360"_s}, // shift-option-A
        {"custom:-1:1048576", std::nullopt}, // no such key
        {"custom:49:786432", std::nullopt}, // control-option-space is stored by name only
        {"custom::1048576", std::nullopt},
        {"custom:9", std::nullopt},
        {"custom:9:1048576:0", std::nullopt},
        {"Custom:9:1048576", std::nullopt},
        {"custom:x:1048576", std::nullopt},
        {"custom:9:", std::nullopt},
        {"custom:9:-1048576", std::nullopt},
        {"custom:9:99999999999999999999999", std::nullopt}, // out of range
        {"custom:9:8388608", std::nullopt}, // Fn flag is not a shortcut modifier
        {"custom:9:786432", std::nullopt}, // control-alt-V pastes the last dictation
        {"custom:0:0", std::nullopt}, // a letter alone
        {"custom:0:131072", std::nullopt}, // shift alone is not a modifier here
        {"custom:54:1048576", std::nullopt}, // a modifier key has no label
        {"FN", std::nullopt},
        {"", std::nullopt},
        // Each number is plain ASCII decimal; only the code may carry a "-".
        {"custom:09:001048576", u"custom:9:1048576"_s},
        {"custom:9: 1048576", std::nullopt},
        {"custom:9:1048576 ", std::nullopt},
        {"custom: 9:1048576", std::nullopt},
        {"custom:9\t:1048576", std::nullopt},
        {"custom:9:1048576\n", std::nullopt},
        {"custom:+9:1048576", std::nullopt},
        {"custom:9:+1048576", std::nullopt},
        {"custom:--9:1048576", std::nullopt},
        {"custom:-:1048576", std::nullopt},
        {"custom:0x9:1048576", std::nullopt},
        {"custom:9:0x100000", std::nullopt},
        {"custom:9.0:1048576", std::nullopt},
        {"custom:9:1e6", std::nullopt},
        {"custom:9:1\u00a0048576", std::nullopt}, // no-break space inside
        {"custom:\u0669:1048576", std::nullopt}, // Arabic-Indic nine
        {"custom:\uff19:1048576", std::nullopt}, // full-width nine
    };
    for (const Case& c : cases) {
        const std::optional<TriggerKey> key = TriggerKey::fromRaw(QString::fromUtf8(c.raw));
        ASSERT_EQ(key.has_value(), c.decodesTo.has_value()) << c.raw;
        if (key) {
            EXPECT_EQ(key->rawValue(), *c.decodesTo) << c.raw;
        }
    }
    EXPECT_EQ(TriggerKey::restoring(QStringLiteral("custom:9:786432")), TriggerKey::fn);
    EXPECT_EQ(TriggerKey::restoring(std::nullopt), TriggerKey::fn);
}

TEST(TriggerKey, CustomTriggersEncodeLabelAndCompareByRawValue)
{
    const TriggerKey commandV = TriggerKey::captured(9, TriggerKey::commandFlag);
    EXPECT_EQ(commandV.kind(), TriggerKey::Kind::custom);
    EXPECT_EQ(commandV.rawValue(), u"custom:9:1048576"_s);
    EXPECT_EQ(commandV, *TriggerKey::fromRaw(u"custom:9:1048576"));
    EXPECT_EQ(qHash(commandV), qHash(TriggerKey::custom(9, 1048576)));
    EXPECT_EQ(commandV.title(), QString::fromUtf8("\u2318V"));
    EXPECT_EQ(commandV.flagMask(), 1048576u);
    EXPECT_FALSE(commandV.isModifierOnly());
    EXPECT_EQ(TriggerKey::custom(-5, 1048576).rawValue(), u"custom:-5:1048576"_s);
    EXPECT_EQ(TriggerKey::custom(-5, 1048576).title(), QString::fromUtf8("\u2318?"));
    EXPECT_EQ(TriggerKey::modifierLabel(TriggerKey::capturableModifiers),
              QString::fromUtf8("\u2303\u2325\u21e7\u2318"));
    EXPECT_EQ(TriggerKey::modifierLabel(0), u""_s);
}

TEST(TriggerKey, CaptureRefusesWithAKindAndRecognisesControlOptionSpace)
{
    using Kind = TriggerKeyCaptureError::Kind;
    auto kindOf = [](qint64 code, quint64 modifiers) -> std::optional<Kind> {
        try {
            TriggerKey::captured(code, modifiers);
            return std::nullopt;
        } catch (const TriggerKeyCaptureError& error) {
            return error.kind();
        }
    };
    EXPECT_EQ(kindOf(9, 0x800000 | TriggerKey::commandFlag), Kind::unsupportedModifiers);
    EXPECT_EQ(kindOf(63, TriggerKey::commandFlag), Kind::noLabel);
    EXPECT_EQ(kindOf(0, TriggerKey::shiftFlag), Kind::needsModifier);
    EXPECT_EQ(kindOf(9, TriggerKey::controlFlag | TriggerKey::optionFlag), Kind::reserved);
    EXPECT_EQ(kindOf(9, TriggerKey::controlFlag | TriggerKey::optionFlag | TriggerKey::shiftFlag), std::nullopt);
    EXPECT_EQ(TriggerKey::captured(49, TriggerKey::controlFlag | TriggerKey::optionFlag),
              TriggerKey::controlOptionSpace);
}

TEST(TriggerKey, CharacterLabelsComeFromTheInstalledLayout)
{
    EXPECT_EQ(TriggerKey::keyLabel(0), u"A"_s);
    EXPECT_EQ(TriggerKey::keyLabel(96), u"F5"_s);
    EXPECT_EQ(TriggerKey::keyLabel(49), u"Space"_s);
    TriggerKey::setLayoutLabels([](qint64 code) -> std::optional<QString> {
        if (code == 0)
            return QStringLiteral("q");
        return std::nullopt;
    });
    EXPECT_EQ(TriggerKey::keyLabel(0), u"Q"_s);
    EXPECT_EQ(TriggerKey::keyLabel(1), std::nullopt);
    EXPECT_EQ(TriggerKey::keyLabel(122), u"F1"_s); // function keys never depend on the layout
    EXPECT_FALSE(TriggerKey::fromRaw(u"custom:1:1048576").has_value());
    TriggerKey::resetForTests();
    EXPECT_EQ(TriggerKey::keyLabel(1), u"S"_s);
}
