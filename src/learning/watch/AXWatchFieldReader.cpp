#include "learning/watch/AXWatchFieldReader.h"

#include "platform/AccessibilityNames.h"

namespace N = AccessibilityNames;

AXWatchFieldReader::AXWatchFieldReader(const WatchDelivery& delivery, WatchAXPrimitives primitives)
    : m_pid(delivery.processIdentifier)
    , m_window(delivery.window)
    , m_role(delivery.role)
    , m_subrole(delivery.subrole)
    , m_chromium(delivery.isChromiumFamily)
    , m_primitives(std::move(primitives))
    , m_current(delivery.element)
{
}

std::optional<AccessibilityElement> AXWatchFieldReader::isolatedHandle()
{
    QMutexLocker lock(&m_lock);
    return m_isolated;
}

std::optional<QString> AXWatchFieldReader::text(const AccessibilityElement& element, QStringView attribute)
{
    return m_primitives.copy(element, attribute).as<QString>();
}

std::optional<AccessibilityElement> AXWatchFieldReader::focusedElement()
{
    const auto app = m_primitives.application(m_pid);
    if (!app || m_primitives.setTimeout(*app, callTimeout) != AccessibilityStatus::success)
        return std::nullopt;
    return m_primitives.copy(*app, N::focusedUIElement).as<AccessibilityElement>();
}

bool AXWatchFieldReader::windowCheck()
{
    if (!m_window)
        return true;
    const auto app = m_primitives.application(m_pid);
    if (!app)
        return false;
    m_primitives.setTimeout(*app, callTimeout);
    const auto focused = m_primitives.copy(*app, N::focusedWindow).as<AccessibilityElement>();
    return focused && *focused == *m_window;
}

WatchIdentity AXWatchFieldReader::identity()
{
    const auto front = m_primitives.frontmostPID();
    if (!front || *front != m_pid)
        return WatchIdentity::moved(QStringLiteral("app"));
    std::optional<AccessibilityElement> current;
    std::optional<AccessibilityElement> isolated;
    {
        QMutexLocker lock(&m_lock);
        current = m_current;
        isolated = m_isolated;
    }
    if (!current)
        return WatchIdentity::unreadable();
    const auto focused = focusedElement();
    if (!focused)
        return WatchIdentity::unreadable();
    if (!(*focused == *current)) {
        const auto roleRead = m_primitives.copy(isolated ? *isolated : *current, N::role);
        if (roleRead.status == AccessibilityStatus::invalidElement)
            return WatchIdentity::destroyed();
        QMutexLocker lock(&m_lock);
        m_movedFocus = *focused;
        return WatchIdentity::moved(QStringLiteral("focus"));
    }
    if (!isolated) {
        // The reader's own handle: its time-out must not be the delivery's.
        if (focused->isSameReference(*current))
            return WatchIdentity::unreadable();
        if (m_primitives.setTimeout(*focused, callTimeout) != AccessibilityStatus::success)
            return WatchIdentity::unreadable();
        QMutexLocker lock(&m_lock);
        m_isolated = *focused;
        isolated = *focused;
    }
    if (!windowCheck())
        return WatchIdentity::moved(QStringLiteral("window"));
    const auto roleRead = m_primitives.copy(*isolated, N::role);
    if (roleRead.status == AccessibilityStatus::invalidElement)
        return WatchIdentity::destroyed();
    const auto role = roleRead.as<QString>();
    if (!role)
        return WatchIdentity::unreadable();
    const auto subrole = text(*isolated, N::subrole);
    if (*role == N::secureTextField || subrole == N::secureTextField.toString())
        return WatchIdentity::secure();
    if (!m_role || *m_role != *role || subrole != m_subrole)
        return WatchIdentity::moved(QStringLiteral("role"));
    const auto again = m_primitives.frontmostPID();
    if (again && *again == *front)
        return WatchIdentity::same();
    return WatchIdentity::moved(QStringLiteral("app"));
}

std::optional<int> AXWatchFieldReader::count()
{
    const auto isolated = isolatedHandle();
    if (!isolated)
        return std::nullopt;
    const auto n = m_primitives.copy(*isolated, N::numberOfCharacters).as<qint64>();
    if (!n)
        return std::nullopt;
    return int(*n);
}

std::optional<TextRange> AXWatchFieldReader::caret()
{
    const auto isolated = isolatedHandle();
    if (!isolated)
        return std::nullopt;
    return m_primitives.copy(*isolated, N::selectedTextRange).as<TextRange>();
}

std::optional<WatchRead> AXWatchFieldReader::read(const WatchReadPlan& plan)
{
    const auto isolated = isolatedHandle();
    if (!isolated)
        return std::nullopt;
    if (const auto* range = std::get_if<WatchReadPlan::Range>(&plan.value)) {
        if (range->location < 0 || range->length < 1)
            return std::nullopt;
        const auto total = count();
        const auto value
            = m_primitives.copyParameterized(*isolated, N::stringForRange, TextRange{range->location, range->length})
                  .as<QString>();
        if (!value)
            return std::nullopt;
        return WatchRead{*value, range->location, total};
    }
    const int limit = std::get<WatchReadPlan::Whole>(plan.value).limit;
    const auto total = count();
    if (total && *total > limit)
        return std::nullopt;
    const auto value = text(*isolated, N::value);
    if (!value || value->size() > limit)
        return std::nullopt;
    return WatchRead{*value, 0, total ? *total : int(value->size())};
}

std::optional<QString> AXWatchFieldReader::placeholder()
{
    const auto isolated = isolatedHandle();
    if (!isolated)
        return std::nullopt;
    const auto value = text(*isolated, placeholderAttribute);
    if (!value || value->size() > placeholderCheckLimit)
        return std::nullopt;
    return value;
}

bool AXWatchFieldReader::rebind(const std::function<bool(const QString&)>& accepting)
{
    const auto front = m_primitives.frontmostPID();
    if (!front || *front != m_pid)
        return false;
    {
        QMutexLocker lock(&m_lock);
        if (!m_current)
            return false;
    }
    const auto focused = focusedElement();
    if (!focused || m_primitives.setTimeout(*focused, callTimeout) != AccessibilityStatus::success)
        return false;
    if (!windowCheck())
        return false;
    const auto role = text(*focused, N::role);
    if (!role)
        return false;
    const auto subrole = text(*focused, N::subrole);
    if (*role == N::secureTextField || subrole == N::secureTextField.toString())
        return false;
    if (!m_role || *m_role != *role || subrole != m_subrole)
        return false;
    if (const auto n = m_primitives.copy(*focused, N::numberOfCharacters).as<qint64>(); n && *n > wholeValueLimit)
        return false;
    const auto value = text(*focused, N::value);
    if (!value || value->size() > wholeValueLimit || !accepting(*value))
        return false;
    QMutexLocker lock(&m_lock);
    m_current = *focused;
    m_isolated = *focused;
    return true;
}

std::optional<QRect> AXWatchFieldReader::frame(const AccessibilityElement& element)
{
    const auto position = m_primitives.copy(element, N::position).as<QPoint>();
    const auto size = m_primitives.copy(element, N::size).as<QSize>();
    if (!position || !size || size->width() <= 0 || size->height() <= 0)
        return std::nullopt;
    return QRect(*position, *size);
}

bool AXWatchFieldReader::movedFocusIsNearbyButton()
{
    std::optional<AccessibilityElement> button;
    std::optional<AccessibilityElement> field;
    {
        QMutexLocker lock(&m_lock);
        button = m_movedFocus;
        field = m_isolated ? m_isolated : m_current;
    }
    if (!button || !field)
        return false;
    m_primitives.setTimeout(*button, callTimeout);
    if (text(*button, N::role) != QStringLiteral("AXButton"))
        return false;
    if (!windowCheck())
        return false;
    const auto fieldFrame = frame(*field);
    const auto buttonFrame = frame(*button);
    if (!fieldFrame || !buttonFrame)
        return false;
    const QRect reach = fieldFrame->adjusted(-sendButtonReachWidth, -sendButtonReachHeight, sendButtonReachWidth,
                                             sendButtonReachHeight);
    // Centres compared doubled, so that odd widths need no rounding.
    const int buttonCentre = 2 * buttonFrame->x() + buttonFrame->width();
    const int fieldCentre = 2 * fieldFrame->x() + fieldFrame->width();
    return reach.intersects(*buttonFrame) && buttonCentre >= fieldCentre && buttonFrame->y() >= fieldFrame->y();
}

void AXWatchFieldReader::prepare()
{
    {
        QMutexLocker lock(&m_lock);
        if (!m_chromium || m_prepared || !m_current)
            return;
        m_prepared = true;
    }
    m_primitives.prepare(m_pid);
}

void AXWatchFieldReader::release()
{
    QMutexLocker lock(&m_lock);
    m_current.reset();
    m_isolated.reset();
    m_movedFocus.reset();
}
