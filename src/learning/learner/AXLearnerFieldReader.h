#pragma once
// The live learner reader: the field of an insertion receipt over the
// accessibility interface. Its reads go through a handle of its own with a
// 0.05 s call time-out, made by the first check that finds the field
// focused; before that every read answers absent. Called from its session's
// queues; its one handle is set once, before any commit can re-check.
#include "insertion/InsertionReceipt.h"
#include "learning/learner/LearnerFieldReading.h"

#include <QMutex>

class Accessibility;
class Workspace;

class AXLearnerFieldReader final : public LearnerFieldReading {
public:
    static constexpr std::chrono::milliseconds callTimeout{50};

    struct Identity {
        qint32 processIdentifier = 0;
        AccessibilityElement element;
        std::optional<AccessibilityElement> window;
        std::optional<QString> role;
        std::optional<QString> subrole;
    };

    // The shared platform seams unless given. Tests on busy cores may allow
    // the target more time than the live `callTimeout`.
    explicit AXLearnerFieldReader(const InsertionReceipt& receipt, Accessibility* accessibility = nullptr,
                                  Workspace* workspace = nullptr,
                                  std::chrono::milliseconds timeout = callTimeout);

    LearnerFieldCheck sameField() override;
    std::optional<int> count() override;
    std::optional<TextRange> selection() override;
    std::optional<QString> string(const TextRange& range) override;
    std::optional<QRect> bounds(const TextRange& range) override;
    void setAllowedRange(AllowedRange allowed) override;

private:
    std::optional<qint32> frontmostPID();
    std::optional<AccessibilityElement> isolatedHandle();
    // The handle, when `range` lies inside the allowed range, asked twice.
    std::optional<AccessibilityElement> permitted(const TextRange& range);

    const Identity m_identity;
    const std::chrono::milliseconds m_timeout;
    Accessibility& m_accessibility;
    Workspace& m_workspace;
    QMutex m_lock;
    std::optional<AccessibilityElement> m_isolated;
    AllowedRange m_allowed = [] { return std::nullopt; };
};
