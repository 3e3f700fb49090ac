#pragma once
// The sheet that edits the instructions Full rewrite gives the model: a draft
// that starts from the saved override (or the built-in instructions), Reset
// to default, Cancel (Escape) and Save (Return). Nothing is stored until
// Save; saving the built-in text stores the empty override, so the setting
// follows later changes of the built-in instructions.
#include "product/RewritePromptDraft.h"

#include <QWidget>
#include <functional>

class HubPillButton;
class PortalText;
class QPlainTextEdit;
class Settings;

class RewritePromptEditor : public QWidget {
public:
    static constexpr QSize size{660, 560};

    // `builtInDefault` is the built-in instructions; `dismiss` closes the sheet.
    RewritePromptEditor(Settings& settings, QString builtInDefault, std::function<void()> dismiss,
                        QWidget* parent = nullptr);

    const RewritePromptDraft& draft() const { return m_draft; }
    QPlainTextEdit* editor() const { return m_editor; }
    HubPillButton* saveButton() const { return m_save; }
    HubPillButton* restoreButton() const { return m_restore; }
    HubPillButton* cancelButton() const { return m_cancel; }
    PortalText* blankNote() const { return m_blankNote; }

    // The folder "View all prompt files" opens, when the installation has one.
    static std::optional<QString> promptFolder();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();
    void refresh();

    Settings& m_settings;
    RewritePromptDraft m_draft;
    std::function<void()> m_dismiss;
    QPlainTextEdit* m_editor;
    PortalText* m_blankNote;
    HubPillButton* m_restore;
    HubPillButton* m_cancel;
    HubPillButton* m_save;
};
