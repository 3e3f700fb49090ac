// The provider-key field against the private Secret Service that scripts/test
// starts and the loopback model provider: paste, reveal, save, verify with a
// good and a bad key, and remove, as the user does them.
#include "hub/settings/keys/KeyField.h"

#include "core/store/InMemoryDefaults.h"
#include "core/store/QtKeychainSecretStore.h"
#include "product/Keychain.h"
#include "product/Settings.h"
#include "ui/controls/PortalText.h"

#include "../../llm/FakeProvider.h"
#include "support/EventLoopPump.h"
#include "support/TestSecretService.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <future>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString goodKey = u"sk-good-0123456789abcdWXYZ"_s;
const QString badKey = u"sk-bad-0123456789abcdefQRST"_s;

std::optional<QString> storedIn(const QString& service)
{
    const auto read
        = std::async(std::launch::async, [&] { return QtKeychainSecretStore(service).read(u"openai"_s); }).get();
    if (read.status != SecretStore::Status::ok)
        return std::nullopt;
    return read.value;
}

void typeInto(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}

}

TEST(KeyFieldTest, PasteSaveVerifyAndRemoveThroughTheSecretService)
{
    REQUIRE_TEST_SECRET_SERVICE();
    QTemporaryDir folder;
    const QString service = Keychain::secretServiceName + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Keychain keys(Keychain::Options{folder.path(), false, std::make_shared<QtKeychainSecretStore>(service), false});
    FakeProvider provider;
    provider.setFallback([](const FakeProvider::Request& request) {
        if (request.header("Authorization") == "Bearer " + goodKey.toUtf8())
            return FakeProvider::Response::json(200, "{}");
        return FakeProvider::Response::json(401, R"({"error":{"message":"Incorrect API key provided"}})");
    });
    Settings settings{std::make_shared<InMemoryDefaults>()};
    settings.setOpenAIBaseURL(provider.baseURL());

    int reconnects = 0;
    QList<bool> unsavedMarks;
    std::optional<QString> clipboard;
    KeyFieldServices services;
    services.settings = &settings;
    services.keys = &keys;
    services.retryProviders = [&] { ++reconnects; };
    services.setUnsaved = [&](bool unsaved) { unsavedMarks.append(unsaved); };
    services.clipboardText = [&] { return clipboard; };
    KeyField field({.account = u"openai"_s, .title = u"OpenAI"_s, .help = u"Help."_s, .required = true},
                   SettingsLook::portal, services);
    field.load();
    ASSERT_TRUE(pumpUntil([&] { return field.model().loaded(); }));
    EXPECT_TRUE(field.field()->text().isEmpty());
    EXPECT_FALSE(field.verifyButton()->isEnabled());

    // Pasted with a line break around it: cleaned, not yet saved.
    clipboard = u"  "_s + goodKey + u"\r\n"_s;
    field.paste();
    EXPECT_EQ(field.field()->text(), goodKey);
    EXPECT_EQ(field.field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(unsavedMarks, QList<bool>{true});
    EXPECT_EQ(storedIn(service), std::nullopt);
    field.toggleReveal();
    EXPECT_EQ(field.field()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field.revealButton()->text(), u"Hide"_s);

    // Verify saves first, then checks with the provider.
    field.commit(true);
    ASSERT_TRUE(pumpUntil([&] { return !field.model().verifying() && field.model().savedValue() == goodKey; }));
    EXPECT_EQ(field.statusText()->text(),
              u"Key accepted. Use the dictation test to check model access and credits. \u00B7 ends with WXYZ"_s);
    EXPECT_TRUE(field.model().statusOK());
    EXPECT_EQ(storedIn(service), goodKey);
    EXPECT_EQ(reconnects, 2); // after the save and after the check
    EXPECT_EQ(unsavedMarks, (QList<bool>{true, false}));
    EXPECT_FALSE(field.statusText()->text().contains(goodKey));

    // A refused key is saved but reported, never shown whole.
    typeInto(field.field(), badKey);
    field.commit(true);
    ASSERT_TRUE(pumpUntil([&] { return field.model().savedValue() == badKey && !field.model().verifying(); }));
    EXPECT_FALSE(field.model().statusOK());
    EXPECT_FALSE(field.statusText()->text().isEmpty());
    EXPECT_FALSE(field.statusText()->text().contains(badKey));
    EXPECT_EQ(storedIn(service), badKey);

    // Emptied: the save button removes the key from the service.
    typeInto(field.field(), QString());
    EXPECT_EQ(field.commitButton()->text(), u"Remove key"_s);
    field.commitButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return field.model().savedValue().isEmpty(); }));
    EXPECT_EQ(field.statusText()->text(), u"Key removed"_s);
    EXPECT_EQ(storedIn(service), std::nullopt);

    // A fresh field reads what the service holds.
    typeInto(field.field(), goodKey);
    field.commit(false);
    ASSERT_TRUE(pumpUntil([&] { return field.model().savedValue() == goodKey; }));
    KeyField again({.account = u"openai"_s, .title = u"OpenAI"_s, .help = u"Help."_s, .required = true},
                   SettingsLook::hub, services);
    again.load();
    ASSERT_TRUE(pumpUntil([&] { return again.model().loaded(); }));
    EXPECT_EQ(again.field()->text(), goodKey);
    EXPECT_EQ(again.field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(again.statusText()->text(), u"Saved \u00B7 ends with WXYZ"_s);
}
