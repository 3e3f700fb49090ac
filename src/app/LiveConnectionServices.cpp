#include "app/LiveConnectionServices.h"

#include "navigation/InlineUpdateDraft.h"
#include "controller/DictationController.h"
#include "hub/settings/VynKeySettings.h"
#include "hub/settings/keys/KeyField.h"
#include "navigation/InlineUpdateDraft.h"
#include "product/Keychain.h"
#include "product/UITestEnvironment.h"

#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;

namespace LiveConnectionServices {

KeyFieldServices keyFieldServices(Settings& settings, DictationController* controller)
{
    KeyFieldServices services;
    services.settings = &settings;
    QPointer<DictationController> live = controller;
    services.retryProviders = [live] {
        if (live)
            live->retryProviders();
    };
    // Released with the field, which withdraws its unsaved edit.
    auto draft = std::make_shared<InlineUpdateDraft>();
    services.setUnsaved = [draft](bool unsaved) { draft->setUnsaved(unsaved); };
    return services;
}

ConnectionServices make(Settings& settings, DictationController* controller)
{
    ConnectionServices services;
    services.settings = &settings;
    services.controller = controller;
    services.uiTesting = UITestEnvironment::active();
    auto keyField = [&settings, controller](const KeyFieldTarget& target, SettingsLook look) -> QWidget* {
        return new KeyField(target, look, keyFieldServices(settings, controller));
    };
    services.keyField = keyField;
    services.vynSettings = [&settings, keyField](SettingsLook look) -> QWidget* {
        const KeyFieldTarget target{
            .account = u"orvalis"_s, .title = u"Orvalis Vyn"_s, .help = VynKeySettings::help(), .required = false};
        return new VynKeySettings(settings, keyField(target, look), look);
    };
    // The cache answers on the main thread; the store preloads the known accounts.
    services.hasAnthropicKey = [] { return Keychain::shared().apiKey(u"anthropic"_s).has_value(); };
    return services;
}

}
