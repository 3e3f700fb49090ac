#pragma once
// A titled group of settings rows: the group header, then the rows. The group
// is the place a route can scroll to: its anchor is the one given, else
// "settings-group-" and the English title, the same in every language.
#include <QWidget>
#include <optional>

class QVBoxLayout;

class SettingsGroup : public QWidget {
public:
    // `title` is English (the header shows it in the interface language);
    // `glyph` names a PortalGlyph icon.
    SettingsGroup(const QString& title, const QString& glyph, const std::optional<QString>& anchor = std::nullopt,
                  QWidget* parent = nullptr);

    static QString anchorFor(const QString& title, const std::optional<QString>& anchor);

    QString anchor() const { return objectName(); }
    // Appends `widget` under the rows already there; the group takes it.
    void add(QWidget* widget);

private:
    QVBoxLayout* m_rows;
};
