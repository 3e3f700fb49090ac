#pragma once
// The drop-down of the pages: a field-like pill showing the current choice;
// a click pops up a menu of every choice just below it, the current one
// checked. Assistive technologies see a button named after the setting whose
// description is the current choice.
#include <QAbstractButton>
#include <QPointer>
#include <QVariant>

class QMenu;

class PillSelect : public QAbstractButton {
    Q_OBJECT
public:
    struct Option {
        // What the option selects; also its identity (unique in a select).
        QVariant value;
        // An English source text, shown in the interface language unless `verbatim`.
        QString title;
        bool verbatim = false;

        QString shownTitle() const;
    };

    struct MenuRow {
        QString title;
        bool checked = false;
        bool operator==(const MenuRow&) const = default;
    };

    // The rows the menu shows, in option order.
    static QList<MenuRow> menuRows(const QList<Option>& options, const QVariant& selection);

    // `label` is the setting's English name: spoken and probed, never drawn.
    PillSelect(const QString& label, const QList<Option>& options, const QVariant& selection, bool narrow = false,
               QWidget* parent = nullptr);

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& value);
    // The title shown: the current option's, empty when none matches.
    QString shownTitle() const;
    // The menu while it is open.
    QMenu* openMenu() const;
    // Opens the menu 4 logical pixels below the pill's bottom left corner;
    // nothing before the pill is on screen.
    void popUp();
    // Where the menu's top left corner goes, in the pill's coordinates.
    QPoint menuOrigin() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user chose an option in the menu (also the one already selected).
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QFont titleFont() const;

    QString m_label;
    QList<Option> m_options;
    QVariant m_selection;
    bool m_narrow;
    bool m_hovered = false;
    QPointer<QMenu> m_menu;
};
