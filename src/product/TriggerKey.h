#pragma once
// The key or key combination that starts and stops dictation: five fixed
// triggers or a custom combination of a key and modifiers. Key codes and
// modifier flags are the product's own virtual key vocabulary; the keyboard
// layer maps real keys to them. Equality goes by the stored raw value.
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

class TriggerKey {
public:
    enum class Kind { fn, controlOptionSpace, rightOption, rightCommand, rightControl, custom };

    // Device-independent modifier flags.
    static constexpr quint64 shiftFlag = 0x20000;
    static constexpr quint64 controlFlag = 0x40000;
    static constexpr quint64 optionFlag = 0x80000;
    static constexpr quint64 commandFlag = 0x100000;
    static constexpr quint64 capturableModifiers = shiftFlag | controlFlag | optionFlag | commandFlag;

    // The user's own paste chord (Control+V) and the chord that pastes the
    // last dictation again (Control+Alt+V): V with these modifiers. The
    // paste-last chord cannot be a trigger.
    static constexpr qint64 pasteLastKeyCode = 9;
    static constexpr quint64 userPasteModifiers = controlFlag;
    static constexpr quint64 pasteLastModifiers = controlFlag | optionFlag;

    static const TriggerKey fn;
    static const TriggerKey controlOptionSpace;
    static const TriggerKey rightOption;
    static const TriggerKey rightCommand;
    static const TriggerKey rightControl;
    // A custom trigger as given, unvalidated; recorded shortcuts go through
    // captured().
    static constexpr TriggerKey custom(qint64 code, quint64 modifiers)
    {
        return TriggerKey(Kind::custom, code, modifiers);
    }

    constexpr TriggerKey() = default; // fn

    // The five fixed triggers, in declaration order.
    static std::vector<TriggerKey> allCases();

    // Decodes a stored raw value; a custom value must still pass captured()
    // and must not be one of the fixed triggers in disguise.
    static std::optional<TriggerKey> fromRaw(QStringView raw);
    // The stored trigger, or fn when there is none or it does not decode.
    static TriggerKey restoring(const std::optional<QString>& savedValue);

    // Validates a recorded combination; throws TriggerKeyCaptureError.
    static TriggerKey captured(qint64 code, quint64 modifiers);
    // The display label of a key code, upper-cased; absent for keys with none
    // (modifier keys, unknown codes).
    static std::optional<QString> keyLabel(qint64 code);
    // The modifier symbols in display order, no separator.
    static QString modifierLabel(quint64 modifiers);

    // Labels of character keys come from the current keyboard layout. The
    // keyboard layer installs its source here; without one the US layout is
    // assumed. The source returns absent for keys it does not know.
    using LayoutLabels = std::function<std::optional<QString>(qint64 code)>;
    static void setLayoutLabels(LayoutLabels source);
    static void resetForTests();

    constexpr Kind kind() const { return m_kind; }
    QString rawValue() const;
    QString title() const;
    QString shortName() const;
    qint64 keyCode() const;
    quint64 flagMask() const;
    quint64 shortcutModifiers() const;
    bool isModifierOnly() const;

    bool operator==(const TriggerKey& other) const { return rawValue() == other.rawValue(); }

private:
    constexpr TriggerKey(Kind kind, qint64 code, quint64 modifiers)
        : m_kind(kind)
        , m_code(code)
        , m_modifiers(modifiers)
    {
    }

    Kind m_kind = Kind::fn;
    qint64 m_code = 0; // custom triggers only
    quint64 m_modifiers = 0; // custom triggers only
};

inline constexpr TriggerKey TriggerKey::fn{Kind::fn, 0, 0};
inline constexpr TriggerKey TriggerKey::controlOptionSpace{Kind::controlOptionSpace, 0, 0};
inline constexpr TriggerKey TriggerKey::rightOption{Kind::rightOption, 0, 0};
inline constexpr TriggerKey TriggerKey::rightCommand{Kind::rightCommand, 0, 0};
inline constexpr TriggerKey TriggerKey::rightControl{Kind::rightControl, 0, 0};

inline QString rawValue(const TriggerKey& key)
{
    return key.rawValue();
}
inline QString title(const TriggerKey& key)
{
    return key.title();
}
size_t qHash(const TriggerKey& key, size_t seed = 0);
