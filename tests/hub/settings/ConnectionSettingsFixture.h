#pragma once
// Connection settings over private pieces: settings in memory (a build with
// or without the free service), an account that finds nobody signed in, a
// hosted service without an address, and key fields over a private key file.
#include "account/HostedService.h"
#include "account/TalvenoraAccount.h"
#include "core/store/InMemoryDefaults.h"
#include "hub/settings/VynKeySettings.h"
#include "hub/settings/connection/ConnectionSettings.h"
#include "hub/settings/keys/KeyField.h"
#include "product/Keychain.h"
#include "product/Settings.h"

#include <QTemporaryDir>
#include <memory>

struct ConnectionSettingsFixture {
    QTemporaryDir folder;
    Settings settings;
    Keychain keys{Keychain::Options{folder.path(), false, nullptr, false}};
    TalvenoraAccount account{TalvenoraAccount::Options{
        .readCredentials = []() -> QCoro::Task<std::optional<TalvenoraCredentials>> { co_return std::nullopt; },
        .session = nullptr}};
    HostedService hosted{std::nullopt};

    explicit ConnectionSettingsFixture(ServiceDistributionMode mode = ServiceDistributionMode::personal)
        : settings(std::make_shared<InMemoryDefaults>(), mode, true)
    {
    }

    ConnectionServices services(std::optional<QString> email = std::nullopt)
    {
        ConnectionServices services;
        services.settings = &settings;
        services.account = &account;
        services.hosted = &hosted;
        services.preview.accountEmail = email;
        services.preview.hostedState = HostedServiceState::ready();
        auto keyField = [this](const KeyFieldTarget& target, SettingsLook look) -> QWidget* {
            KeyFieldServices fieldServices;
            fieldServices.settings = &settings;
            fieldServices.keys = &keys;
            return new KeyField(target, look, fieldServices);
        };
        services.keyField = keyField;
        services.vynSettings = [this, keyField](SettingsLook look) -> QWidget* {
            return new VynKeySettings(settings,
                                      keyField(KeyFieldTarget{.account = QStringLiteral("orvalis"),
                                                            .title = QStringLiteral("Orvalis Vyn"),
                                                            .help = VynKeySettings::help(),
                                                            .required = false},
                                               look),
                                      look);
        };
        services.openPage = [](const QUrl&) {};
        return services;
    }
};
