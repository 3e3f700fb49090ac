#pragma once
// One setting in the older page design: its title (and an optional help text
// that wraps) on the left, at least 12 logical pixels of room, and its control
// on the right, which assistive technologies read with the row's title.
#include <QWidget>

#include <optional>

class PortalText;

class HubSettingRow : public QWidget {
public:
    // `title` and `help` are English source texts, shown in the interface language.
    HubSettingRow(const QString& title, const std::optional<QString>& help, QWidget* control,
                  QWidget* parent = nullptr);

    PortalText* titleText() const { return m_title; }
    PortalText* helpText() const { return m_help; }
    QWidget* control() const { return m_control; }

private:
    PortalText* m_title;
    PortalText* m_help = nullptr;
    QWidget* m_control;
};
