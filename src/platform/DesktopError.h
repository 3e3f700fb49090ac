#pragma once
// The desktop session cannot be reached: no X server, or no accessibility bus.
#include "core/error/AppError.h"

class DesktopError : public AppError {
public:
    enum class Kind { noDisplay, noAccessibilityBus };

    static DesktopError noDisplay(const QString& detail)
    {
        return DesktopError(Kind::noDisplay, QStringLiteral("noDisplay"), detail,
                            QStringLiteral("No X display is available, so text cannot be typed into other apps."));
    }
    static DesktopError noAccessibilityBus(const QString& detail)
    {
        return DesktopError(Kind::noAccessibilityBus, QStringLiteral("noAccessibilityBus"), detail,
                            QStringLiteral("The accessibility bus is not running, so text fields of other apps "
                                           "cannot be read."));
    }

    Kind kind() const { return m_kind; }

private:
    DesktopError(Kind kind, QString code, QString detail, QString userText)
        : AppError(QStringLiteral("desktop"), std::move(code), std::move(detail), std::move(userText))
        , m_kind(kind)
    {
    }
    Kind m_kind;
};
