#pragma once
// Whether a field can take text, whether it may be written straight through
// accessibility, and the write itself.
#include "insertion/InsertionTarget.h"

#include <QStringList>
#include <functional>

class Accessibility;

namespace TextInserter {
const QSet<QString>& editableRoles();
const QSet<QString>& nonEditableRoles();
const QStringList& pasteOnlyPrefixes();

bool isEditableTarget(Accessibility& ax, const InsertionTarget& target);
bool canUseAccessibility(const InsertionTarget& target);
extern const QString uncertainWriteMessage;

// True when the text was written; false when nothing was written (the
// caller may paste instead). Throws InsertionError::unavailable when the
// field reports a character count that fits neither.
bool axInsert(Accessibility& ax, const AccessibilityElement& element, const QString& text,
              const InsertionTarget& target, const std::function<bool()>& targetIsCurrent);
}
