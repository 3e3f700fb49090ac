#pragma once
// Turns the raw key events of one recording attempt into a single outcome:
// the trigger the user pressed, why it cannot be one, or a cancellation
// (Escape). An attempt runs from the first key or modifier going down until
// everything is released again; the state then starts afresh by itself.
// Events are the product's key events (KeyReader) of the capture field.
#include "product/TriggerKey.h"
#include "product/TriggerKeyCaptureError.h"

#include <QSet>
#include <optional>
#include <variant>

class ShortcutCaptureState {
public:
    struct Outcome {
        enum class Kind { selected, invalid, cancelled };
        Kind kind = Kind::cancelled;
        TriggerKey trigger; // when selected
        TriggerKeyCaptureError::Kind error = TriggerKeyCaptureError::Kind::oneKey; // when invalid
        QString message; // when invalid: the text the picker shows

        static Outcome selected(const TriggerKey& key) { return {Kind::selected, key, {}, {}}; }
        static Outcome invalid(TriggerKeyCaptureError::Kind error, const QString& message)
        {
            return {Kind::invalid, TriggerKey::fn, error, message};
        }
        static Outcome cancelled() { return {Kind::cancelled, TriggerKey::fn, {}, {}}; }

        bool operator==(const Outcome&) const = default;
    };

    // Type is a product event type (key down 10, key up 11, modifier change
    // 12); flags the event's flag word.
    std::optional<Outcome> process(quint32 type, qint64 code, quint64 flags, bool isRepeat);

private:
    using Candidate = std::variant<std::monostate, TriggerKey, TriggerKeyCaptureError>;

    static Candidate choice(qint64 code, quint64 flags, bool physicalFn);
    static Candidate modifierTrigger(qint64 code, quint64 flags, quint64 modifiers);
    std::optional<Outcome> finish();

    QSet<qint64> m_keys;
    quint64 m_modifiers = 0;
    Candidate m_candidate;
    bool m_sawCharacterKey = false;
    bool m_multiple = false;
    bool m_cancelling = false;
    bool m_physicalFnDown = false;
};
