#include "insertion/TargetDecision.h"

#include "core/log/Log.h"
#include "platform/AccessibilityNames.h"

using TextInserter::InsertionDecision;
using TextInserter::TargetMismatch;

const QSet<QString>& TextInserter::placeholderRoles()
{
    static const QSet<QString> roles{
        AccessibilityNames::webArea.toString(), AccessibilityNames::group.toString(),
        AccessibilityNames::window.toString(),  QStringLiteral("AXScrollArea"),
        AccessibilityNames::unknown.toString(),
    };
    return roles;
}

bool TextInserter::isPlaceholder(const InsertionTarget& target)
{
    if (!target.element)
        return true;
    if (target.subrole == AccessibilityNames::contentEditable)
        return false;
    if (!target.role)
        return true;
    return placeholderRoles().contains(*target.role);
}

bool TextInserter::canDeliverLater(const InsertionTarget& target)
{
    return target.processIdentifier && target.element && !isPlaceholder(target);
}

InsertionDecision TextInserter::decide(const InsertionTarget& original, const InsertionTarget& current,
                                       const std::function<bool()>& originalDestroyed,
                                       const std::function<bool()>& currentEditable,
                                       const std::function<InsertionTarget()>& currentWindowContext)
{
    if (!original.processIdentifier)
        return InsertionDecision::withhold(TargetMismatch::originalAppUnavailable);
    if (current.processIdentifier != original.processIdentifier)
        return InsertionDecision::waitForOriginalApp();
    if (!original.element)
        return InsertionDecision::withhold(TargetMismatch::originalFieldUnavailable);
    if (!current.element)
        return InsertionDecision::withhold(TargetMismatch::currentFieldUnavailable);
    if (*original.element == *current.element)
        return InsertionDecision::insert();
    if (isPlaceholder(original))
        return InsertionDecision::withhold(TargetMismatch::originalFieldUnavailable);
    if (original.userActedSinceCapture)
        return InsertionDecision::withhold(TargetMismatch::fieldChanged);
    // The original still exists, so the focus is on another field.
    if (!originalDestroyed())
        return InsertionDecision::withhold(TargetMismatch::fieldChanged);
    const auto unverified = InsertionDecision::withhold(TargetMismatch::fieldRecreatedUnverified);
    if (original.role != current.role || original.subrole != current.subrole)
        return unverified;
    if (!currentEditable())
        return unverified;
    const InsertionTarget w = currentWindowContext();
    // A partial read never counts as "unchanged".
    if (!original.windowContextComplete || !w.windowContextComplete)
        return unverified;
    if (!original.window || !w.window || !(*original.window == *w.window))
        return unverified;
    if (original.windowTitle != w.windowTitle || original.pageURL != w.pageURL)
        return unverified;
    return InsertionDecision::insertRecreatedField();
}

InsertionError TextInserter::withheldError(TargetMismatch mismatch, const InsertionTarget& original)
{
    switch (mismatch) {
    case TargetMismatch::applicationChanged:
    case TargetMismatch::fieldChanged:
    case TargetMismatch::fieldRecreatedUnverified:
        return InsertionError::targetChanged();
    case TargetMismatch::originalAppUnavailable:
    case TargetMismatch::originalFieldUnavailable:
        return InsertionError::targetUnknown();
    case TargetMismatch::currentFieldUnavailable:
        return InsertionError::fieldUnreadable(original.displayName());
    }
    return InsertionError::targetChanged();
}

QString TextInserter::withheldLogLine(const QString& reason, const InsertionTarget& original,
                                      const InsertionTarget& current)
{
    return QStringLiteral("keeping text for ") + reason + QStringLiteral(": ") + original.diagnostic()
        + QStringLiteral(" -> ") + current.diagnostic();
}

std::optional<TargetMismatch> TextInserter::targetMismatch(const InsertionTarget& original,
                                                           const InsertionTarget& current)
{
    if (!original.processIdentifier)
        return TargetMismatch::originalAppUnavailable;
    if (current.processIdentifier != original.processIdentifier)
        return TargetMismatch::applicationChanged;
    if (!original.element)
        return TargetMismatch::originalFieldUnavailable;
    if (!current.element)
        return TargetMismatch::currentFieldUnavailable;
    if (*original.element == *current.element)
        return std::nullopt;
    return TargetMismatch::fieldChanged;
}

bool TextInserter::matchesOriginalTarget(const InsertionTarget& original, const InsertionTarget& current)
{
    return original.processIdentifier && current.processIdentifier
        && *original.processIdentifier == *current.processIdentifier && original.element && current.element
        && *original.element == *current.element;
}

bool TextInserter::focusRetryCanHelp(const InsertionTarget& original)
{
    return original.processIdentifier && original.element;
}

InsertionTarget TextInserter::rereadUnreadableFocus(InsertionTarget target, std::optional<qint32> expectedPID,
                                                    FocusRereadLimits limits,
                                                    const std::function<std::chrono::nanoseconds()>& now,
                                                    const std::function<InsertionTarget()>& read,
                                                    const std::function<void(std::chrono::nanoseconds)>& sleep,
                                                    const std::function<void(int, const InsertionTarget&)>& onRetried)
{
    if (!expectedPID)
        return target;
    const auto start = now();
    int count = 0;
    while (!target.element) {
        if (target.processIdentifier != expectedPID || count >= limits.attempts)
            break;
        if (now() - start + limits.delay > limits.budget)
            break;
        sleep(limits.delay);
        ++count;
        target = read();
    }
    if (count > 0 && onRetried)
        onRetried(count, target);
    return target;
}

void TextInserter::logFocusRetries(int count, const InsertionTarget& target)
{
    Log::info(QStringLiteral("focused field unreadable in ") + target.bundleID.value_or(QStringLiteral("?"))
              + QStringLiteral("; re-read ") + QString::number(count) + QStringLiteral("x (")
              + (target.element ? QStringLiteral("recovered") : QStringLiteral("still unreadable"))
              + QStringLiteral(")"));
}
