#pragma once
// When the expanding search field opens, closes, empties and takes or drops
// the keyboard focus: a small pure state machine, so the rules can be checked
// without a view; the view only carries out the outcomes.
#include <QString>

#include <optional>

struct ExpandingSearchModel {
    enum class Event { open, clear, escape, blur };

    struct Outcome {
        // New text for the field; none leaves the text alone.
        std::optional<QString> text;
        // True gives the field the focus, false takes it away; none leaves it.
        std::optional<bool> focus;
        // Whether the event stops here (for a key press: not passed on).
        bool handled = false;

        bool operator==(const Outcome&) const = default;
    };

    // The user opened the field; it may also be open only because it holds text.
    bool expanded = false;

    bool isOpen(const QString& text) const { return expanded || !text.isEmpty(); }
    Outcome handle(Event event, const QString& text);

    bool operator==(const ExpandingSearchModel&) const = default;
};
