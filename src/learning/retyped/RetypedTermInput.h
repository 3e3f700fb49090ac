#pragma once
// What the retyped-term session hears of the user's keyboard and mouse.
#include <QString>

struct RetypedTermInput {
    enum class Kind {
        text, // the characters one key produced
        backspace,
        undo,
        selectionPending, // a caret or selection move began (arrow key or button down)
        selectionMoved, // it ended (arrow key or button up)
        unsupported, // something the session cannot follow faithfully
    };
    Kind kind = Kind::unsupported;
    QString text;

    static RetypedTermInput of(Kind kind) { return {kind, {}}; }
    static RetypedTermInput typed(const QString& text) { return {Kind::text, text}; }
    friend bool operator==(const RetypedTermInput&, const RetypedTermInput&) = default;
};
