#pragma once
// One row of a settings section: a title with an optional help line, and a
// control. Stacked rows (and rows without a control) put the control under
// the texts; wrapping rows put it beside them when both fit at their ideal
// widths; every other row keeps the text column at least as wide as its
// longest word (never under `minimumTextWidth`) and only then stacks. The row
// is marked with the catalogue control it draws.
#include "hub/settings/SettingsControl.h"

#include <QWidget>
#include <optional>

class PortalText;

class SettingsRow : public QWidget {
public:
    static constexpr double minimumTextWidth = 120;

    struct Options {
        bool stacked = false;
        bool wraps = false;
    };

    // `title` and `help` as shown (already in the interface language);
    // `content` null: a row of texts only. The row takes `content`.
    SettingsRow(const QString& title, const std::optional<QString>& help, Options options,
                std::optional<SettingsControl> control, QWidget* content, QWidget* parent = nullptr);

    // From English: the title looked up, the help fragments joined into one
    // paragraph (an empty list: no help line; a list of empty texts: an empty one).
    static SettingsRow* english(const QString& title, const QStringList& help, Options options,
                                std::optional<SettingsControl> control, QWidget* content, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    std::optional<QString> help() const { return m_help; }
    bool isStacked() const { return m_stacked; }
    QWidget* content() const { return m_content; }
    // Replaces the help line's text (the help a setting's value decides).
    void setHelp(const QString& help);
    // The narrowest the text column gets side by side with the control.
    double minimumColumn() const { return m_minimumColumn; }

private:
    QString m_title;
    std::optional<QString> m_help;
    bool m_stacked;
    QWidget* m_content;
    PortalText* m_helpText = nullptr;
    double m_minimumColumn = minimumTextWidth;
};
