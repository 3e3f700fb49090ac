#pragma once
// What the walkthrough's view reaches beyond its flow: the controller's
// state its cards show, the hosted service and the account, the system's
// requests and settings pages, the installed-copies report, and the views
// of other parts it embeds (the connection card, the shortcut picker, the
// installed-copies notice, the language picker). The application fills it
// in; every default does nothing, and a view not given leaves its place
// empty.
#include "account/HostedServiceState.h"
#include "platform/Permissions.h"
#include "product/copies/InstalledCopy.h"

#include <QList>

#include <QString>
#include <functional>
#include <optional>

class QWidget;

struct OnboardingViewServices {
    using ViewFactory = std::function<QWidget*()>;

    // The dictation controller.
    std::function<float()> micTestLevel = [] { return 0.0f; };
    std::function<double()> recordingSeconds = [] { return 0.0; };
    std::function<std::optional<QString>()> lastError = [] { return std::nullopt; };

    // The connection: whether the chosen one is configured, the included
    // service's state, whether this build knows the service's address.
    std::function<bool()> connectionConfigured = [] { return true; };
    std::function<HostedServiceState()> hostedState = [] { return HostedServiceState::ready(); };
    std::function<void()> refreshHosted = [] {};
    std::function<bool()> hostedAddressKnown = [] { return false; };

    // The system. `requestMicrophone` calls its completion on the main queue.
    std::function<void(std::function<void()>)> requestMicrophone = [](std::function<void()> done) { done(); };
    std::function<void()> requestAccessibility = [] {};
    std::function<void()> requestInputMonitoring = [] {};
    std::function<void(Permissions::Pane)> openPane = [](Permissions::Pane) {};
    // Drops and re-creates the trigger-key listener.
    std::function<void()> reconnectListener = [] {};
    // Asks the application to open its settings where the connection is.
    std::function<void()> openConnectionSettings = [] {};

    // The other copies of the application installed on this machine.
    std::function<QList<InstalledCopy>()> otherCopies = [] { return QList<InstalledCopy>(); };
    std::function<void()> refreshInstalledCopies = [] {};

    // Embedded views, made each time their step's card is built.
    ViewFactory connectionCard;
    ViewFactory shortcutPicker;
    ViewFactory installedCopiesNotice;
    // The language picker's sheet content; `dismiss` closes the sheet.
    std::function<QWidget*(std::function<void()> dismiss)> languagePicker;
};
