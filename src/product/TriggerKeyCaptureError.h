#pragma once
#include "core/EnumTable.h"
#include "core/error/AppError.h"

// Why a recorded key combination cannot be a dictation trigger. The user
// text is the message the shortcut picker shows.
class TriggerKeyCaptureError : public AppError {
public:
    enum class Kind {
        unsupportedModifiers, // flags other than shift, control, option, command
        noLabel, // a key that cannot be shown to the user
        needsModifier, // an ordinary key without control, option or command
        reserved, // the paste-last-dictation shortcut, or one the system keeps
        unavailable, // another application holds the combination
        oneKey, // more than one key, or a modifier alone that is no trigger
    };

    static inline const QString unsupportedMessage
        = QStringLiteral("Choose a letter, number, navigation key or function key.");
    static inline const QString modifierRequiredMessage
        = QStringLiteral("Hold Control, Option or Command with this key, or use a function key.");

    static TriggerKeyCaptureError unsupportedModifiers(QString description, QString userText)
    {
        return {Kind::unsupportedModifiers, std::move(description), std::move(userText)};
    }
    static TriggerKeyCaptureError noLabel(QString description, QString userText)
    {
        return {Kind::noLabel, std::move(description), std::move(userText)};
    }
    static TriggerKeyCaptureError needsModifier(QString description, QString userText)
    {
        return {Kind::needsModifier, std::move(description), std::move(userText)};
    }
    static TriggerKeyCaptureError reserved(QString description, QString userText)
    {
        return {Kind::reserved, std::move(description), std::move(userText)};
    }

    static TriggerKeyCaptureError unavailable(QString description, QString userText)
    {
        return {Kind::unavailable, std::move(description), std::move(userText)};
    }
    static TriggerKeyCaptureError oneKey(QString description, QString userText)
    {
        return {Kind::oneKey, std::move(description), std::move(userText)};
    }

    Kind kind() const { return m_kind; }

private:
    TriggerKeyCaptureError(Kind kind, QString description, QString userText);

    Kind m_kind;
};

struct TriggerKeyCaptureErrorKindRow {
    TriggerKeyCaptureError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<TriggerKeyCaptureError::Kind> {
    static constexpr std::array<TriggerKeyCaptureErrorKindRow, 6> rows{{
        {TriggerKeyCaptureError::Kind::unsupportedModifiers, u"unsupportedModifiers"},
        {TriggerKeyCaptureError::Kind::noLabel, u"noLabel"},
        {TriggerKeyCaptureError::Kind::needsModifier, u"needsModifier"},
        {TriggerKeyCaptureError::Kind::reserved, u"reserved"},
        {TriggerKeyCaptureError::Kind::unavailable, u"unavailable"},
        {TriggerKeyCaptureError::Kind::oneKey, u"oneKey"},
    }};
};
static_assert(enumRowsInDeclarationOrder<TriggerKeyCaptureError::Kind>());

inline TriggerKeyCaptureError::TriggerKeyCaptureError(Kind kind, QString description, QString userText)
    : AppError(QStringLiteral("shortcut"), rawValue(kind), std::move(description), std::move(userText))
    , m_kind(kind)
{
}
