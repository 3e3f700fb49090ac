#pragma once
// The text a key press gives with the user's current keyboard layout, dead
// keys composed with the next key. Speaks the product's key codes.
#include <QString>
#include <memory>
#include <optional>

class KeyTranslator {
public:
    struct Result {
        enum class Kind {
            text, // the characters the key gives
            pending, // a dead key waits for the next key
            failed, // the layout gives the key no text
        };
        Kind kind = Kind::failed;
        QString text;
        friend bool operator==(const Result&, const Result&) = default;
    };

    virtual ~KeyTranslator() = default;

    // Which layout (and group) is in use now; absent when it cannot be read.
    virtual std::optional<QString> currentLayout() = 0;
    // One key press; `option` is the third-level chooser (AltGr).
    virtual Result press(quint16 keyCode, bool shift, bool capsLock, bool option) = 0;
    // Forgets a pending dead key.
    virtual void reset() = 0;

    // The display's keyboard; absent without a display or keymap.
    static std::unique_ptr<KeyTranslator> live();
    // A layout by name ("us", "fr"; variant "intl"...), for tests and
    // fixtures; absent when the layout data is not installed.
    static std::unique_ptr<KeyTranslator> named(const QString& layout, const QString& variant = {});
};
