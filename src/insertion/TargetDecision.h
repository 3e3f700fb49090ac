#pragma once
// Comparing the field captured at key-down with the focus read at delivery:
// type, accept a re-created field, wait for the original application, or
// withhold with a reason. Pure logic over targets and injected operations.
#include "insertion/InsertionDecision.h"
#include "insertion/InsertionError.h"
#include "insertion/InsertionTarget.h"

#include <QSet>
#include <chrono>
#include <functional>

namespace TextInserter {

// Roles of containers that may have the focus without being a text field.
const QSet<QString>& placeholderRoles();

bool isPlaceholder(const InsertionTarget& target);
bool canDeliverLater(const InsertionTarget& target);

InsertionDecision decide(const InsertionTarget& original, const InsertionTarget& current,
                         const std::function<bool()>& originalDestroyed, const std::function<bool()>& currentEditable,
                         const std::function<InsertionTarget()>& currentWindowContext);

InsertionError withheldError(TargetMismatch mismatch, const InsertionTarget& original);
QString withheldLogLine(const QString& reason, const InsertionTarget& original, const InsertionTarget& current);

// The light comparison of the revalidations; never accepts a re-created field.
std::optional<TargetMismatch> targetMismatch(const InsertionTarget& original, const InsertionTarget& current);
bool matchesOriginalTarget(const InsertionTarget& original, const InsertionTarget& current);
bool focusRetryCanHelp(const InsertionTarget& original);

struct FocusRereadLimits {
    int attempts = 3;
    std::chrono::milliseconds delay{100};
    std::chrono::milliseconds budget{600};
};

InsertionTarget rereadUnreadableFocus(InsertionTarget target, std::optional<qint32> expectedPID,
                                      FocusRereadLimits limits, const std::function<std::chrono::nanoseconds()>& now,
                                      const std::function<InsertionTarget()>& read,
                                      const std::function<void(std::chrono::nanoseconds)>& sleep,
                                      const std::function<void(int, const InsertionTarget&)>& onRetried);
void logFocusRetries(int count, const InsertionTarget& target);

}
