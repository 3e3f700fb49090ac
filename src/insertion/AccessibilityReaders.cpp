#include "insertion/AccessibilityReaders.h"

#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

std::optional<AccessibilityElement> TextInserter::focusedElement(Accessibility& ax, const AccessibilityElement& in)
{
    in.setMessagingTimeout(focusReadTimeout);
    auto focused = ax.read(in, AccessibilityNames::focusedUIElement).as<AccessibilityElement>();
    if (focused)
        focused->setMessagingTimeout(focusReadTimeout);
    return focused;
}

std::optional<AccessibilityElement> TextInserter::focusedElement(Accessibility& ax, Workspace& workspace, qint32 pid)
{
    return resolveFocusedElement(
        pid, [&] { return focusedElement(ax, ax.systemWideElement()); },
        [&]() -> std::optional<AccessibilityElement> {
            const auto application = ax.applicationElement(pid);
            if (!application)
                return std::nullopt;
            return focusedElement(ax, *application);
        },
        [&]() -> std::optional<qint32> {
            const auto front = workspace.frontmostApplication();
            if (!front)
                return std::nullopt;
            return front->processIdentifier;
        },
        [&](const AccessibilityElement& element) { return ax.processIdentifier(element); });
}

std::optional<AccessibilityElement>
TextInserter::resolveFocusedElement(qint32 pid, const std::function<std::optional<AccessibilityElement>()>& systemRead,
                                    const std::function<std::optional<AccessibilityElement>()>& applicationRead,
                                    const std::function<std::optional<qint32>()>& foregroundPID,
                                    const std::function<std::optional<qint32>(const AccessibilityElement&)>& elementPID)
{
    if (foregroundPID() != pid)
        return std::nullopt;
    const auto system = systemRead();
    // A reply that arrives after the user switched belongs to nobody we trust.
    if (foregroundPID() != pid)
        return std::nullopt;
    if (system) {
        // A foreign focus is never swapped for the application's own guess.
        if (elementPID(*system) == pid)
            return system;
        return std::nullopt;
    }
    const auto own = applicationRead();
    if (foregroundPID() != pid || !own)
        return std::nullopt;
    if (elementPID(*own) == pid)
        return own;
    return std::nullopt;
}

std::optional<QString> TextInserter::stringAttribute(Accessibility& ax, const AccessibilityElement& element,
                                                     QStringView name)
{
    return ax.read(element, name).as<QString>();
}

std::optional<qint64> TextInserter::numberAttribute(Accessibility& ax, const AccessibilityElement& element,
                                                    QStringView name)
{
    return ax.read(element, name).as<qint64>();
}

std::optional<TextRange> TextInserter::rangeAttribute(Accessibility& ax, const AccessibilityElement& element,
                                                      QStringView name)
{
    return ax.read(element, name).as<TextRange>();
}

std::optional<QString> TextInserter::string(Accessibility& ax, const AccessibilityElement& element, TextRange range)
{
    return ax.readParameterized(element, AccessibilityNames::stringForRange, range).as<QString>();
}
