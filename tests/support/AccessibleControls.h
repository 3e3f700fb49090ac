#pragma once
// The controls of another process's windows as its accessibility tree shows
// them: a control found by its role and name inside the window of a given
// title, and where it is on the screen, so a test can put the pointer on it as
// a user would.
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class AccessibleControls {
public:
    explicit AccessibleControls(Accessibility& accessibility)
        : m_accessibility(accessibility)
    {
    }

    // The screen rectangle of the first control (breadth first) with `role`
    // and `name` in the window titled `window` of process `pid`; nothing
    // while the window or the control is not there, or has no size yet.
    std::optional<QRect> find(qint64 pid, const QString& window, QStringView role, const QString& name)
    {
        const auto application = m_accessibility.applicationElement(qint32(pid));
        if (!application)
            return std::nullopt;
        for (const AccessibilityElement& top : childrenOf(*application)) {
            if (text(top, AccessibilityNames::title) != window)
                continue;
            if (const auto control = search(top, role, name))
                return control;
        }
        return std::nullopt;
    }

private:
    // Widget trees are a few levels deep; the bound keeps a runaway tree
    // from holding the test.
    static constexpr int maximumElements = 4000;

    std::optional<QRect> search(const AccessibilityElement& root, QStringView role, const QString& name)
    {
        QList<AccessibilityElement> queue{root};
        for (qsizetype i = 0; i < queue.size() && i < maximumElements; ++i) {
            const AccessibilityElement& element = queue[i];
            if (text(element, AccessibilityNames::role) == role && text(element, AccessibilityNames::title) == name) {
                const auto at = m_accessibility.read(element, AccessibilityNames::position).as<QPoint>();
                const auto size = m_accessibility.read(element, AccessibilityNames::size).as<QSize>();
                if (at && size && !size->isEmpty())
                    return QRect(*at, *size);
            }
            queue.append(childrenOf(element));
        }
        return std::nullopt;
    }

    QList<AccessibilityElement> childrenOf(const AccessibilityElement& element)
    {
        return m_accessibility.read(element, AccessibilityNames::children)
            .as<QList<AccessibilityElement>>()
            .value_or(QList<AccessibilityElement>());
    }

    QString text(const AccessibilityElement& element, QStringView attribute)
    {
        return m_accessibility.read(element, attribute).as<QString>().value_or(QString());
    }

    Accessibility& m_accessibility;
};
