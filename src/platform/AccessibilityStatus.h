#pragma once
// The outcome of one accessibility call, in the product's vocabulary.
enum class AccessibilityStatus {
    success,
    // The object no longer exists (its window closed, the field was re-created).
    invalidElement,
    // The object does not offer this attribute at all.
    attributeUnsupported,
    // The attribute exists but has no value now.
    noValue,
    // The application did not answer within the messaging time-out, or the call failed.
    cannotComplete,
    // No accessibility bus: nothing can be asked.
    apiDisabled,
};
