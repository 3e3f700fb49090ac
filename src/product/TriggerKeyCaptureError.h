#pragma once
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
    TriggerKeyCaptureError(Kind kind, QString description, QString userText)
        : AppError(QStringLiteral("shortcut"), codeOf(kind), std::move(description), std::move(userText))
        , m_kind(kind)
    {
    }

    static QString codeOf(Kind kind)
    {
        switch (kind) {
        case Kind::unsupportedModifiers:
            return QStringLiteral("unsupportedModifiers");
        case Kind::noLabel:
            return QStringLiteral("noLabel");
        case Kind::needsModifier:
            return QStringLiteral("needsModifier");
        case Kind::reserved:
            break;
        }
        return QStringLiteral("reserved");
    }

    Kind m_kind;
};
