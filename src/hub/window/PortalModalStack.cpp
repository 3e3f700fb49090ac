#include "hub/window/PortalModalStack.h"

using Outcome = PortalNavigation::Outcome;

PortalModalStack::PortalModalStack(HubPage page, QObject* parent)
    : QObject(parent)
    , m_navigation(page)
{
}

PortalModalStack::~PortalModalStack()
{
    for (const QPointer<QWidget>& content : std::as_const(m_sheets))
        delete content.data();
}

std::optional<Outcome> PortalModalStack::handle(const PortalRouteRequest& request)
{
    if (request.id <= m_lastRequestID)
        return std::nullopt;
    m_lastRequestID = request.id;
    Outcome outcome;
    if (std::holds_alternative<PortalRouteRequest::Reopen>(request.kind)) {
        outcome = m_navigation.reopen();
        emit changed();
    } else {
        const auto& go = std::get<PortalRouteRequest::Go>(request.kind);
        outcome = this->go(go.destination, go.reason);
    }
    m_lastHandled = std::pair{request.id, outcome};
    return outcome;
}

Outcome PortalModalStack::go(const PortalDestination& destination, PortalCloseReason reason)
{
    const PortalNavigation before = m_navigation;
    // Only an explicit settings destination remembers the focus; the
    // preferences page opens the dialog without.
    const bool captured
        = std::holds_alternative<PortalDestination::Settings>(destination.place) && !m_navigation.settingsOpen();
    if (captured)
        captureSettingsFocus();
    const bool drafts = hasDrafts();
    const bool signIn = accountChanging();
    const Outcome outcome = m_navigation.go(destination, reason, drafts, signIn);
    if (captured && !m_navigation.settingsOpen())
        discardSettingsFocus();
    finishSettingsFocus(before);
    record(outcome);
    pruneSheets();
    emit changed();
    return outcome;
}

std::optional<Outcome> PortalModalStack::outcome(qint64 requestID) const
{
    if (m_lastHandled && m_lastHandled->first == requestID)
        return m_lastHandled->second;
    return std::nullopt;
}

bool PortalModalStack::requestCloseTop(PortalCloseReason reason)
{
    if (!m_navigation.isCovered())
        return false;
    const PortalNavigation before = m_navigation;
    const bool drafts = hasDrafts();
    const bool signIn = accountChanging();
    const Outcome outcome = m_navigation.closeTop(reason, drafts, signIn);
    record(outcome);
    finishSettingsFocus(before);
    pruneSheets();
    emit changed();
    return true;
}

void PortalModalStack::resolveSignInAlert(bool cancelSignIn)
{
    m_alert.reset();
    const PortalNavigation before = m_navigation;
    m_navigation.resolveSignIn(cancelSignIn);
    finishSettingsFocus(before);
    pruneSheets();
    emit changed();
}

void PortalModalStack::dismissFinishEditsAlert()
{
    m_alert.reset();
    m_navigation.dropPending();
    emit changed();
}

void PortalModalStack::select(SettingsSection section)
{
    m_navigation.select(section);
    emit changed();
}

void PortalModalStack::consumeAnchor()
{
    m_navigation.consumeAnchor();
    emit changed();
}

void PortalModalStack::presentSheet(const QString& id, QWidget* content)
{
    QPointer<QWidget>& slot = m_sheets[id];
    if (slot && slot != content)
        slot->deleteLater();
    slot = content;
    m_navigation.presentSheet(id);
    emit changed();
}

void PortalModalStack::dismissSheet(const QString& id)
{
    m_navigation.dismissSheet(id);
    pruneSheets();
    emit changed();
}

bool PortalModalStack::isPresenting(const QString& id) const
{
    return m_navigation.sheetIDs().contains(id);
}

void PortalModalStack::record(const Outcome& outcome)
{
    if (outcome.kind != Outcome::Kind::refused)
        return;
    if (outcome.decision == PortalCloseGuard::Decision::finishEditsAlert)
        ++m_draftRefusals;
    // A newer refusal replaces the alert shown.
    m_alert = outcome.decision;
}

void PortalModalStack::finishSettingsFocus(const PortalNavigation& before)
{
    if (!before.settingsOpen() || m_navigation.settingsOpen())
        return;
    if (before.page == m_navigation.page)
        restoreSettingsFocus();
    else
        discardSettingsFocus();
}

void PortalModalStack::pruneSheets()
{
    const QStringList open = m_navigation.sheetIDs();
    for (auto it = m_sheets.begin(); it != m_sheets.end();) {
        if (open.contains(it.key())) {
            ++it;
            continue;
        }
        // The closed sheet's content is released.
        if (it.value())
            it.value()->deleteLater();
        it = m_sheets.erase(it);
    }
}
