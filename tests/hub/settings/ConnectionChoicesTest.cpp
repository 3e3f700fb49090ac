// What the connection settings show and ask for, by the chosen connection.
#include "hub/settings/connection/ConnectionChoices.h"
#include "hub/settings/connection/ConnectionConfigured.h"

#include "core/store/InMemoryDefaults.h"
#include "product/DictationMode.h"
#include "product/Settings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ConnectionChoicesTest, OtherAccountsFollowTheEngineAndTheResolvedTextModel)
{
    struct Case {
        STTEngine engine;
        CleanupModel model;
        bool anthropicKey;
        QStringList expected;
    };
    const Case cases[] = {
        {STTEngine::openAIPost, CleanupModel::luna6, false, {}},
        {STTEngine::openAILive, CleanupModel::automatic, false, {}},
        {STTEngine::openAILive, CleanupModel::automatic, true, {u"anthropic"_s}},
        {STTEngine::openAIPost, CleanupModel::sonnet5, false, {u"anthropic"_s}},
        {STTEngine::assemblyAI, CleanupModel::luna, false, {u"assemblyai"_s}},
        {STTEngine::assemblyAI, CleanupModel::automatic, true, {u"anthropic"_s, u"assemblyai"_s}},
        {STTEngine::assemblyAI, CleanupModel::haiku45, false, {u"anthropic"_s, u"assemblyai"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionChoices::otherAccounts(c.engine, c.model, c.anthropicKey), c.expected)
            << int(c.engine) << ' ' << int(c.model) << ' ' << c.anthropicKey;
    EXPECT_EQ(ConnectionChoices::keyTitle(u"anthropic"_s), u"Anthropic"_s);
    EXPECT_EQ(ConnectionChoices::keyTitle(u"assemblyai"_s), u"AssemblyAI"_s);
}

namespace {

// The parts a choice shows, by name, so a case reads as one line.
QStringList shown(const ConnectionChoices::Parts& parts)
{
    QStringList names;
    const std::pair<bool, const char*> flags[] = {
        {parts.account, "account"},         {parts.personalKeys, "personalKeys"}, {parts.hostedChoice, "hostedChoice"},
        {parts.ownKeyIntro, "ownKeyIntro"}, {parts.hostedStatus, "hostedStatus"}, {parts.ownKeys, "ownKeys"},
        {parts.autoNote, "autoNote"}};
    for (const auto& [on, name] : flags)
        if (on)
            names.append(QString::fromLatin1(name));
    return names;
}

}

TEST(ConnectionChoicesTest, PartsFollowTheConnection)
{
    struct Case {
        const char* name;
        bool account, offers, hosted;
        CleanupModel model;
        QString expected;
    };
    const Case cases[] = {
        {"account", true, true, true, CleanupModel::automatic, u"account"_s},
        {"hosted build, free service", false, true, true, CleanupModel::automatic,
         u"personalKeys hostedChoice hostedStatus"_s},
        {"hosted build, own key, Auto", false, true, false, CleanupModel::automatic,
         u"personalKeys hostedChoice ownKeys autoNote"_s},
        {"direct build, Sonnet", false, false, false, CleanupModel::sonnet5, u"personalKeys ownKeyIntro ownKeys"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(ConnectionChoices::parts(c.account, c.offers, c.hosted, c.model)).join(u' '), c.expected)
            << c.name;
}

TEST(ConnectionChoicesTest, ARequestedSignInIsTakenUpOnlyOnTheSettingsPage)
{
    using R = ConnectionChoices::RequestedSignIn;
    struct Case {
        const char* name;
        ConnectionLayout layout;
        bool account, uiTesting, fresh, changing, busy;
        R expected;
        bool consumed;
    };
    const Case cases[] = {
        {"settings page", ConnectionLayout::settingsSection, true, false, true, false, false, R::signIn, true},
        {"stale request", ConnectionLayout::settingsSection, true, false, false, false, false, R::ignore, true},
        {"dictation running", ConnectionLayout::settingsSection, true, false, true, false, true,
         R::finishDictationFirst, true},
        {"account change running", ConnectionLayout::settingsSection, true, false, true, true, true, R::ignore, true},
        {"onboarding card keeps it pending", ConnectionLayout::card, true, false, true, false, false, R::ignore, false},
        {"meeting sign-in keeps it pending", ConnectionLayout::meetingSignIn, true, false, true, false, false,
         R::ignore, false},
        {"personal keys", ConnectionLayout::settingsSection, false, false, true, false, false, R::ignore, false},
        {"interface test", ConnectionLayout::settingsSection, true, true, true, false, false, R::ignore, false},
    };
    for (const Case& c : cases) {
        bool consumed = false;
        const R decision = ConnectionChoices::requestedSignIn(
            c.layout, c.account, c.uiTesting,
            [&] {
                consumed = true;
                return c.fresh;
            },
            c.changing, c.busy);
        EXPECT_EQ(decision, c.expected) << c.name;
        EXPECT_EQ(consumed, c.consumed) << c.name;
    }
}

TEST(ConnectionChoicesTest, AConnectionIsConfiguredByTheRuleOfItsKind)
{
    const HostedServiceState ready = HostedServiceState::ready();
    struct Case {
        const char* name;
        bool account, hosted;
        HostedServiceState state;
        bool signedIn;
        DictationMode mode;
        CleanupModel model;
        QStringList keys;
        bool configured;
    };
    using M = DictationMode;
    using L = CleanupModel;
    const Case cases[] = {
        {"account signed out, keys stored", true, false, ready, false, M::clean, L::luna6, {u"openai"_s}, false},
        {"account signed in", true, false, ready, true, M::clean, L::luna6, {}, true},
        {"free service checking", false, true, HostedServiceState::checking(), false, M::clean, L::luna6, {}, false},
        {"free service ready", false, true, ready, false, M::clean, L::luna6, {}, true},
        {"light mode needs only the engine's key", false, false, ready, false, M::light, L::sonnet5, {u"openai"_s},
         true},
        {"full rewrite with Claude needs Anthropic", false, false, ready, false, M::rewrite, L::sonnet5,
         {u"openai"_s}, false},
        {"... and has it", false, false, ready, false, M::rewrite, L::sonnet5, {u"openai"_s, u"anthropic"_s}, true},
        {"no engine key", false, false, ready, false, M::verbatim, L::luna6, {u"anthropic"_s}, false},
    };
    for (const Case& c : cases) {
        Settings settings(std::make_shared<InMemoryDefaults>(), ServiceDistributionMode::hosted, true);
        settings.setUsesTalvenoraAccount(c.account);
        settings.setUsesHostedService(c.hosted);
        settings.setSttEngine(STTEngine::openAIPost);
        settings.setDictationMode(c.mode);
        settings.setCleanupModel(c.model);
        EXPECT_EQ(connectionIsConfigured(settings, c.signedIn, c.state,
                                         [&](const QString& account) { return c.keys.contains(account); }),
                  c.configured)
            << c.name;
    }
}
