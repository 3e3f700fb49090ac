#pragma once
// The main window's one modal stack: it owns the navigation state, the
// content of open sheets and the close-guard alert. Every move of the window
// (route requests, Escape, the scrim, the dialog's section list, sheets of
// pages) goes through it; a route request acts once, by its id. It asks the
// two guard facts itself, turns refusals into the alert to show, and gives
// keyboard focus back when the settings dialog closes over the same page.
// Main thread only.
#include "hub/window/PortalModalPresenter.h"
#include "navigation/PortalNavigation.h"
#include "navigation/PortalRouteRequest.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class PortalModalStack final : public QObject, public PortalModalPresenter {
    Q_OBJECT
public:
    explicit PortalModalStack(HubPage page = HubPage::home, QObject* parent = nullptr);
    ~PortalModalStack() override;

    const PortalNavigation& navigation() const { return m_navigation; }
    const QHash<QString, QPointer<QWidget>>& sheets() const { return m_sheets; }
    const std::optional<PortalCloseGuard::Decision>& alert() const { return m_alert; }
    int draftRefusals() const { return m_draftRefusals; }

    // Guard facts and focus hooks; by default no drafts, no sign-in, no focus work.
    std::function<bool()> hasDrafts = [] { return false; };
    std::function<bool()> accountChanging = [] { return false; };
    std::function<void()> captureSettingsFocus = [] {};
    std::function<void()> restoreSettingsFocus = [] {};
    std::function<void()> discardSettingsFocus = [] {};

    // None when the request's id was handled already (or is older).
    std::optional<PortalNavigation::Outcome> handle(const PortalRouteRequest& request);
    PortalNavigation::Outcome go(const PortalDestination& destination, PortalCloseReason reason);
    std::optional<PortalNavigation::Outcome> outcome(qint64 requestID) const;
    void resolveSignInAlert(bool cancelSignIn);
    void dismissFinishEditsAlert();
    void select(SettingsSection section);
    void consumeAnchor();

    void presentSheet(const QString& id, QWidget* content) override;
    void dismissSheet(const QString& id) override;
    bool isPresenting(const QString& id) const override;
    // False when nothing covers the page (the key or click goes on its way);
    // true otherwise, also when the close was refused.
    bool requestCloseTop(PortalCloseReason reason) override;

signals:
    // After every change of the navigation, the sheets or the alert.
    void changed();

private:
    void record(const PortalNavigation::Outcome& outcome);
    void finishSettingsFocus(const PortalNavigation& before);
    void pruneSheets();

    PortalNavigation m_navigation;
    QHash<QString, QPointer<QWidget>> m_sheets;
    std::optional<PortalCloseGuard::Decision> m_alert;
    int m_draftRefusals = 0;
    qint64 m_lastRequestID = 0;
    std::optional<std::pair<qint64, PortalNavigation::Outcome>> m_lastHandled;
};
