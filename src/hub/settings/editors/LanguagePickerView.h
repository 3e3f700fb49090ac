#pragma once
// The sheet in which the user chooses the languages they dictate in: a
// search over every recognition language, a checkbox per language, the
// summary of the choice, the Chinese writing while a Chinese language is
// ticked, and Cancel (Escape) and Done (Return). The choice is stored only
// by Done.
#include "hub/settings/editors/LanguagePickerModel.h"

#include <QHash>
#include <QWidget>
#include <functional>

class HubField;
class HubPillButton;
class PillSelect;
class PortalText;
class QCheckBox;

class LanguagePickerView : public QWidget {
public:
    static constexpr int width = 500;

    LanguagePickerView(Settings& settings, std::function<void()> dismiss, QWidget* parent = nullptr);

    const LanguagePickerModel& model() const { return m_model; }
    HubField* searchField() const { return m_search; }
    QCheckBox* checkbox(const QString& code) const { return m_rows.value(code); }
    PortalText* summaryText() const { return m_summary; }
    PortalText* noMatchText() const { return m_noMatch; }
    QWidget* chineseRow() const { return m_chineseRow; }
    HubPillButton* doneButton() const { return m_done; }
    HubPillButton* cancelButton() const { return m_cancel; }

    void done();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    Settings& m_settings;
    std::function<void()> m_dismiss;
    LanguagePickerModel m_model;
    HubField* m_search;
    PortalText* m_summary;
    PortalText* m_noMatch;
    QHash<QString, QCheckBox*> m_rows;
    QWidget* m_chineseRow;
    PillSelect* m_chinese;
    HubPillButton* m_cancel;
    HubPillButton* m_done;
};
