#pragma once
// How the key-evidence learner and the retyped-term session read the field
// a dictation went into. Text and bounds are read only inside the range the
// owner allows at the moment of the read. No failure is thrown: every one is
// a `changed` word or an absent answer.
#include "learning/learner/LearnerFieldCheck.h"
#include "platform/TextRange.h"

#include <QRect>
#include <functional>
#include <optional>

class LearnerFieldReading {
public:
    using AllowedRange = std::function<std::optional<TextRange>()>;

    virtual ~LearnerFieldReading() = default;

    virtual LearnerFieldCheck sameField() = 0;
    virtual std::optional<int> count() = 0;
    virtual std::optional<TextRange> selection() = 0;
    virtual std::optional<QString> string(const TextRange& range) = 0;
    // Screen pixels, y growing downwards.
    virtual std::optional<QRect> bounds(const TextRange& range) = 0;
    virtual void setAllowedRange(AllowedRange allowed) = 0;
};
