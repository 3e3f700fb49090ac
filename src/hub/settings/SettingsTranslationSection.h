#pragma once
// The Translation section: whether a double press of Fn translates, into
// which language, the quick-switch favourites, and notes on the gesture for
// the current shortcut.
#include "hub/window/HubContext.h"

#include <QWidget>

class PillSelect;
class PortalSwitch;
class QVBoxLayout;

class SettingsTranslationSection : public QWidget {
public:
    explicit SettingsTranslationSection(const HubContext& context, QWidget* parent = nullptr);

    // The English notes the section shows for the trigger and the double press.
    static QStringList gestureNotes(const TriggerKey& trigger, bool doubleTapTranslates);

    PortalSwitch* doubleTapSwitch() const { return m_doubleTap; }
    PillSelect* targetSelect() const { return m_target; }
    QStringList shownNotes() const;

private:
    void refresh();

    HubContext m_context;
    PortalSwitch* m_doubleTap = nullptr;
    PillSelect* m_target = nullptr;
    QWidget* m_notes = nullptr;
    QVBoxLayout* m_noteColumn = nullptr;
};
