#pragma once
// A value read from or written to an accessibility attribute, and the
// outcome of a read.
#include "platform/AccessibilityElement.h"
#include "platform/AccessibilityStatus.h"
#include "platform/TextRange.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <variant>

// Points, sizes and rectangles are screen pixels, y growing downwards.
using AccessibilityValue = std::variant<std::monostate, QString, qint64, bool, TextRange, AccessibilityElement,
                                        QList<AccessibilityElement>, QPoint, QSize, QRect>;

struct AccessibilityRead {
    AccessibilityStatus status = AccessibilityStatus::noValue;
    AccessibilityValue value;

    static AccessibilityRead failed(AccessibilityStatus status) { return {status, {}}; }
    static AccessibilityRead of(AccessibilityValue value) { return {AccessibilityStatus::success, std::move(value)}; }

    bool succeeded() const { return status == AccessibilityStatus::success; }
    // The value when the read succeeded with a value of type T.
    template <typename T>
    std::optional<T> as() const
    {
        if (!succeeded())
            return std::nullopt;
        if (const T* v = std::get_if<T>(&value))
            return *v;
        return std::nullopt;
    }
};
