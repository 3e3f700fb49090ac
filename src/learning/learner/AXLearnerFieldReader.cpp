#include "learning/learner/AXLearnerFieldReader.h"

#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

namespace N = AccessibilityNames;
using namespace Qt::Literals::StringLiterals;

AXLearnerFieldReader::AXLearnerFieldReader(const InsertionReceipt& receipt, Accessibility* accessibility,
                                           Workspace* workspace, std::chrono::milliseconds timeout)
    : m_identity{receipt.processIdentifier, receipt.element, receipt.window, receipt.role, receipt.subrole}
    , m_timeout(timeout)
    , m_accessibility(accessibility ? *accessibility : Accessibility::shared())
    , m_workspace(workspace ? *workspace : Workspace::shared())
{
}

std::optional<qint32> AXLearnerFieldReader::frontmostPID()
{
    const auto front = m_workspace.frontmostApplication();
    if (!front)
        return std::nullopt;
    return front->processIdentifier;
}

std::optional<AccessibilityElement> AXLearnerFieldReader::isolatedHandle()
{
    QMutexLocker lock(&m_lock);
    return m_isolated;
}

LearnerFieldCheck AXLearnerFieldReader::sameField()
{
    const auto pid = frontmostPID();
    if (!pid || *pid != m_identity.processIdentifier)
        return LearnerFieldCheck::changed(u"app"_s);
    const auto app = m_accessibility.applicationElement(*pid);
    if (!app)
        return LearnerFieldCheck::changed(u"read-error"_s);
    app->setMessagingTimeout(m_timeout);
    const auto focused = m_accessibility.read(*app, N::focusedUIElement).as<AccessibilityElement>();
    if (!focused || !(*focused == m_identity.element))
        return LearnerFieldCheck::changed(u"focus"_s);
    auto isolated = isolatedHandle();
    if (!isolated) {
        // The short time-out never goes on the receipt's shared element.
        if (focused->isSameReference(m_identity.element))
            return LearnerFieldCheck::changed(u"read-error"_s);
        focused->setMessagingTimeout(m_timeout);
        QMutexLocker lock(&m_lock);
        if (!m_isolated)
            m_isolated = *focused;
        isolated = m_isolated;
    }
    if (m_identity.window) {
        const auto window = m_accessibility.read(*app, N::focusedWindow).as<AccessibilityElement>();
        if (!window || !(*window == *m_identity.window))
            return LearnerFieldCheck::changed(u"window"_s);
    }
    const auto roleRead = m_accessibility.read(*isolated, N::role);
    if (roleRead.status == AccessibilityStatus::invalidElement)
        return LearnerFieldCheck::changed(u"destroyed"_s);
    const auto role = roleRead.as<QString>();
    if (!role)
        return LearnerFieldCheck::changed(u"read-error"_s);
    const auto subrole = m_accessibility.read(*isolated, N::subrole).as<QString>();
    if (*role == N::secureTextField || subrole == N::secureTextField.toString())
        return LearnerFieldCheck::changed(u"secure"_s);
    if (!m_identity.role || *m_identity.role != *role || m_identity.subrole != subrole)
        return LearnerFieldCheck::changed(u"role"_s);
    const auto again = frontmostPID();
    if (again && *again == *pid)
        return LearnerFieldCheck::same();
    return LearnerFieldCheck::changed(u"app"_s);
}

std::optional<int> AXLearnerFieldReader::count()
{
    const auto isolated = isolatedHandle();
    if (!isolated)
        return std::nullopt;
    const auto n = m_accessibility.read(*isolated, N::numberOfCharacters).as<qint64>();
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

std::optional<TextRange> AXLearnerFieldReader::selection()
{
    const auto isolated = isolatedHandle();
    if (!isolated)
        return std::nullopt;
    return m_accessibility.read(*isolated, N::selectedTextRange).as<TextRange>();
}

void AXLearnerFieldReader::setAllowedRange(AllowedRange allowed)
{
    QMutexLocker lock(&m_lock);
    m_allowed = allowed ? std::move(allowed) : [] { return std::optional<TextRange>(); };
}

std::optional<AccessibilityElement> AXLearnerFieldReader::permitted(const TextRange& range)
{
    AllowedRange allowed;
    std::optional<AccessibilityElement> isolated;
    {
        QMutexLocker lock(&m_lock);
        allowed = m_allowed;
        isolated = m_isolated;
    }
    if (!isolated)
        return std::nullopt;
    const auto inside = [&] {
        const auto limit = allowed();
        return limit && range.location >= 0 && range.length > 0 && range.location >= limit->location
            && limit->end() >= range.end();
    };
    // Asked again right before the read: the owner may have narrowed it.
    if (!inside() || !inside())
        return std::nullopt;
    return isolated;
}

std::optional<QString> AXLearnerFieldReader::string(const TextRange& range)
{
    const auto element = permitted(range);
    if (!element)
        return std::nullopt;
    return m_accessibility.readParameterized(*element, N::stringForRange, range).as<QString>();
}

std::optional<QRect> AXLearnerFieldReader::bounds(const TextRange& range)
{
    const auto element = permitted(range);
    if (!element)
        return std::nullopt;
    const auto rect = m_accessibility.readParameterized(*element, N::boundsForRange, range).as<QRect>();
    if (!rect || rect->width() < 0 || rect->height() < 0)
        return std::nullopt;
    return rect;
}
