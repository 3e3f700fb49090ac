#pragma once
// The quick-switch translation languages: the chosen ones as numbered chips
// in their order (the number is the key that switches to them while a
// translation records), each with its remove button, and a menu that adds a
// language not yet chosen, disabled once four are chosen. Every change is
// one assignment of the setting; the chips are drawn again from it.
#include "hub/settings/SettingsLook.h"

#include <QWidget>

class QAbstractButton;
class QLayout;
class QMenu;
class Settings;

class TranslationFavoritesEditor : public QWidget {
public:
    TranslationFavoritesEditor(Settings& settings, SettingsLook look, QWidget* parent = nullptr);

    QAbstractButton* addButton() const { return m_add; }
    QMenu* addMenu() const { return m_menu; }
    // The chips' accessible remove buttons, in list order.
    QList<QAbstractButton*> removeButtons() const;
    QWidget* chips() const { return m_chips; }

private:
    void refresh();
    QWidget* hubChip(int position, const QString& code);
    void fillMenu();

    Settings& m_settings;
    SettingsLook m_look;
    QWidget* m_chips = nullptr;
    QLayout* m_chipLayout = nullptr;
    QAbstractButton* m_add = nullptr;
    QMenu* m_menu = nullptr;
};
