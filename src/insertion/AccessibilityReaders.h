#pragma once
// The smallest readers of other applications' fields: the focused element of
// the frontmost application and single attributes. Every failure, missing
// value or value of another type reads as absent; nothing here throws or logs.
#include "platform/AccessibilityElement.h"
#include "platform/TextRange.h"

#include <QString>
#include <functional>
#include <optional>

class Accessibility;
class Workspace;

namespace TextInserter {

inline constexpr std::chrono::milliseconds focusReadTimeout{250};

// The element's focused element, with the focus time-out set on both.
std::optional<AccessibilityElement> focusedElement(Accessibility& ax, const AccessibilityElement& in);
// The focused element of the application `pid`, only while it is in front
// and only when the element belongs to it.
std::optional<AccessibilityElement> focusedElement(Accessibility& ax, Workspace& workspace, qint32 pid);

std::optional<AccessibilityElement>
resolveFocusedElement(qint32 pid, const std::function<std::optional<AccessibilityElement>()>& systemRead,
                      const std::function<std::optional<AccessibilityElement>()>& applicationRead,
                      const std::function<std::optional<qint32>()>& foregroundPID,
                      const std::function<std::optional<qint32>(const AccessibilityElement&)>& elementPID);

std::optional<QString> stringAttribute(Accessibility& ax, const AccessibilityElement& element, QStringView name);
std::optional<qint64> numberAttribute(Accessibility& ax, const AccessibilityElement& element, QStringView name);
std::optional<TextRange> rangeAttribute(Accessibility& ax, const AccessibilityElement& element, QStringView name);
std::optional<QString> string(Accessibility& ax, const AccessibilityElement& element, TextRange range);

}
