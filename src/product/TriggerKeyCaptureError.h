#pragma once
#include "core/error/AppError.h"

// Why a recorded key combination cannot be a dictation trigger.
class TriggerKeyCaptureError : public AppError {
public:
    enum class Reason {
        unsupportedModifiers, // flags other than shift, control, option, command
        noLabel,              // a key that cannot be shown to the user
        needsModifier,        // an ordinary key without control, option or command
        reserved,             // the paste-last-dictation shortcut
    };

    TriggerKeyCaptureError(Reason reason, QString description, QString userText)
        : AppError(QStringLiteral("shortcut"), codeOf(reason), std::move(description), std::move(userText)),
          m_reason(reason)
    {
    }

    Reason reason() const { return m_reason; }

private:
    static QString codeOf(Reason reason)
    {
        switch (reason) {
        case Reason::unsupportedModifiers:
            return QStringLiteral("unsupportedModifiers");
        case Reason::noLabel:
            return QStringLiteral("noLabel");
        case Reason::needsModifier:
            return QStringLiteral("needsModifier");
        case Reason::reserved:
            break;
        }
        return QStringLiteral("reserved");
    }

    Reason m_reason;
};
