#include "controller/notices/LearnedNotices.h"

#include "core/text/TextUtils.h"
#include "learning/notice/LearnedNoticePlacement.h"
#include "overlay/model/OverlayModel.h"
#include "product/L10n.h"

#include <QLocale>

LearnedNotices::LearnedNotices(OverlayModel& overlay, Clock& clock, Host host)
    : m_overlay(overlay)
    , m_clock(clock)
    , m_host(std::move(host))
{
}

QString LearnedNotices::text(const QStringList& terms)
{
    if (terms.size() < 2)
        return terms.value(0);
    const QString list = QLocale(L10n::interfaceLanguage()).createSeparatedList(terms);
    return list.isEmpty() ? terms.join(QStringLiteral(", ")) : list;
}

QString LearnedNotices::alreadyInDictionaryText(const QStringList& terms)
{
    return text(terms)
        + (terms.size() < 2 ? QStringLiteral(" is already in your dictionary")
                            : QStringLiteral(" are already in your dictionary"));
}

bool LearnedNotices::barFree() const
{
    return m_host.phaseIdle() && m_overlay.state() == OverlayState::idle();
}

void LearnedNotices::show(const QStringList& terms, const QList<QUuid>& ids, std::optional<QRectF> caret,
                          bool holdWhileBusy)
{
    if (terms.isEmpty() || ids.isEmpty())
        return;
    if (!barFree()) {
        if (holdWhileBusy)
            m_pending = Held{terms, ids, m_clock.wallTime()};
        return;
    }
    const QString noticeText = text(terms);
    if (const auto screen = m_host.screen ? m_host.screen() : std::nullopt) {
        const double width = std::min(
            screen->width(), std::max(OverlayModel::barWidth(), 8.0 * TextUtils::graphemeCount(noticeText) + 200));
        const QRectF bar = LearnedNoticePlacement::standardFrame(QSizeF(width, height), *screen);
        if (!LearnedNoticePlacement::frame(bar, *screen, caret))
            return; // it would cover the caret at the bottom and at the top
    }
    m_hideWork.cancel();
    const QUuid id = ids.first();
    m_id = id;
    m_ids = ids;
    m_overlay.learnedCaretRect = caret;
    m_overlay.setState(OverlayState::learned(noticeText));
    m_host.presentPanel(true);
    m_hideWork = m_clock.schedule(shownFor, [this, watcher = m_lifetime.watch(), id] {
        if (watcher.alive() && m_id == id)
            hide();
    });
}

void LearnedNotices::showPending()
{
    if (!m_pending)
        return;
    if (m_pending->at.msecsTo(m_clock.wallTime()) > std::chrono::milliseconds(pendingLimit).count()) {
        m_pending.reset();
        return;
    }
    if (!barFree())
        return;
    const Held held = *std::exchange(m_pending, std::nullopt);
    show(held.terms, held.ids, std::nullopt, false);
}

void LearnedNotices::showAlreadyInDictionary(const QStringList& terms)
{
    if (terms.isEmpty() || !barFree())
        return;
    const OverlayState notice = OverlayState::notice(alreadyInDictionaryText(terms));
    m_overlay.setState(notice);
    m_host.presentPanel(true);
    m_alreadyWork.cancel();
    m_alreadyWork = m_clock.schedule(alreadyInDictionaryDuration, [this, watcher = m_lifetime.watch(), notice] {
        if (watcher.alive() && m_host.phaseIdle() && m_overlay.state() == notice)
            returnToIdle();
    });
}

void LearnedNotices::returnToIdle()
{
    m_overlay.setState(OverlayState::idle());
    m_host.presentPanel(m_host.showIdleHandle());
}

void LearnedNotices::hide()
{
    m_hideWork.cancel();
    const bool shown = m_overlay.state().kind() == OverlayState::Kind::learned;
    m_id.reset();
    m_ids.clear();
    if (!shown)
        return;
    m_overlay.learnedCaretRect.reset();
    returnToIdle();
}

void LearnedNotices::undo()
{
    if (!m_id)
        return;
    const QList<QUuid> ids = m_ids.isEmpty() ? QList<QUuid>{*m_id} : m_ids;
    if (m_host.removeTerm) {
        for (const QUuid& id : ids)
            m_host.removeTerm(id);
    }
    hide();
}

std::optional<QUuid> LearnedNotices::showing() const
{
    return m_overlay.state().kind() == OverlayState::Kind::learned ? m_id : std::nullopt;
}

QList<QUuid> LearnedNotices::showingIDs() const
{
    return m_overlay.state().kind() == OverlayState::Kind::learned ? m_ids : QList<QUuid>{};
}
