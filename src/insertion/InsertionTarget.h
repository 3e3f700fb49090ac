#pragma once
// Where a dictation's text is meant to go: the focused field of the frontmost
// application as read when the trigger key went down, with what was read of
// it later (caret context, window). Copies share the element references.
#include "platform/AccessibilityElement.h"

#include <QString>
#include <optional>

struct InsertionTarget {
    std::optional<qint32> processIdentifier;
    std::optional<QString> bundleID;
    std::optional<QString> appName;
    std::optional<AccessibilityElement> element;
    std::optional<QString> role;
    std::optional<QString> subrole;
    // One grapheme cluster each.
    std::optional<QString> charBefore;
    std::optional<QString> charAfter;
    std::optional<QString> precedingText;
    qint64 selectedLength = 0;
    std::optional<QString> placeholderValue;
    bool isChromiumFamily = false;
    std::optional<AccessibilityElement> window;
    std::optional<QString> windowTitle;
    std::optional<QString> pageURL;
    bool windowContextComplete = false;
    bool userActedSinceCapture = false;
    std::optional<qint64> selectionLocation;
    std::optional<qint64> characterCount;

    // A password field: never typed into, watched or recorded.
    bool isSecure() const;
    QString displayName() const;
    // "bundle[role/subrole]" for log lines; never a title, address or text.
    QString diagnostic() const;
};

namespace TextInserter {
// The name shown to the user for an application.
QString displayName(const std::optional<QString>& bundleID, const std::optional<QString>& localizedName);
}
