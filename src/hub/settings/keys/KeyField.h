#pragma once
// The settings control for one provider API key: the key in a masked field
// (shown in the clear only on request), and Show, Paste, Save or Remove key,
// and Verify. The stored key is read when the field is first shown; saving
// and checking run without blocking the interface, and an answer for a key
// the field no longer holds is dropped. The key never reaches a log or any
// text but the field itself.
#include "hub/settings/SettingsLook.h"
#include "hub/settings/keys/KeyFieldModel.h"
#include "hub/settings/keys/KeyFieldServices.h"
#include "hub/settings/keys/KeyFieldTarget.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;
class PortalText;

class KeyField : public QWidget {
public:
    KeyField(KeyFieldTarget target, SettingsLook look, KeyFieldServices services, QWidget* parent = nullptr);
    ~KeyField() override;

    const KeyFieldTarget& target() const { return m_target; }
    const KeyFieldModel& model() const { return m_model; }
    QLineEdit* field() const { return m_field; }
    QAbstractButton* revealButton() const { return m_reveal; }
    QAbstractButton* pasteButton() const { return m_paste; }
    QAbstractButton* commitButton() const { return m_commit; }
    QAbstractButton* verifyButton() const { return m_verify; }
    PortalText* statusText() const { return m_status; }

    // Reads the stored key once (also done when the field is first shown).
    void load();
    // Saves or removes the draft, then checks the key when `verify`.
    void commit(bool verify);
    void paste();
    void toggleReveal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QWidget* titleRow();
    void edited(const QString& text);
    void write(QString key, bool verify);
    void runVerify(const QString& key);
    void refresh();
    Keychain& keys() const;

    KeyFieldTarget m_target;
    SettingsLook m_look;
    KeyFieldServices m_services;
    KeyFieldModel m_model;
    bool m_loading = false;
    bool m_reportedUnsaved = false;
    QLineEdit* m_field = nullptr;
    QAbstractButton* m_reveal = nullptr;
    QAbstractButton* m_paste = nullptr;
    QAbstractButton* m_commit = nullptr;
    QAbstractButton* m_verify = nullptr;
    PortalText* m_required = nullptr;
    PortalText* m_unsaved = nullptr;
    PortalText* m_status = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
