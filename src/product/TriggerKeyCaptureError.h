#pragma once
#include "core/EnumTable.h"
#include "core/error/AppError.h"

// Why a recorded key combination cannot be a dictation trigger.
class TriggerKeyCaptureError : public AppError {
public:
    enum class Kind {
        unsupportedModifiers, // flags other than shift, control, option, command
        noLabel, // a key that cannot be shown to the user
        needsModifier, // an ordinary key without control, option or command
        reserved, // the paste-last-dictation shortcut
    };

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
    static constexpr std::array<TriggerKeyCaptureErrorKindRow, 4> rows{{
        {TriggerKeyCaptureError::Kind::unsupportedModifiers, u"unsupportedModifiers"},
        {TriggerKeyCaptureError::Kind::noLabel, u"noLabel"},
        {TriggerKeyCaptureError::Kind::needsModifier, u"needsModifier"},
        {TriggerKeyCaptureError::Kind::reserved, u"reserved"},
    }};
};
static_assert(enumRowsInDeclarationOrder<TriggerKeyCaptureError::Kind>());

inline TriggerKeyCaptureError::TriggerKeyCaptureError(Kind kind, QString description, QString userText)
    : AppError(QStringLiteral("shortcut"), rawValue(kind), std::move(description), std::move(userText))
    , m_kind(kind)
{
}
