#pragma once
// The sheet that adds or edits one dictionary entry: the word field (which
// also takes a pasted list), the "Replace a spoken phrase" box with the
// spoken-phrase field, and Cancel and Add/Save. It re-evaluates the draft on
// every change and shows why it can't be saved under the field concerned.
// Manual words and rules are written to the settings at once; learned-term
// edits go to the store through the grid model and the sheet waits for its
// answer.
#include "hub/pages/dictionary/DictionaryWordDraft.h"
#include "hub/pages/dictionary/DictionaryWordSheetLogic.h"
#include "hub/pages/dictionary/DictionaryWordSheetResult.h"
#include "navigation/InlineUpdateDraft.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class DictionaryGridModel;
class DictionaryWordField;
class PortalField;
class PortalPill;
class PortalText;
class QCheckBox;
class Settings;

class DictionaryWordSheet final : public QWidget {
    Q_OBJECT
public:
    // `importFromFile` empty: no import link.
    DictionaryWordSheet(DictionaryWordDraft draft, DictionaryGridModel& grid, Settings& settings,
                        QString readOnlyNotice, std::function<void()> importFromFile,
                        std::function<void(DictionaryWordSheetResult)> close, QWidget* parent = nullptr);

    const DictionaryWordDraft& draft() const { return m_draft; }
    DictionaryWordEvaluation evaluation() const;
    bool isSaving() const { return m_saving; }
    DictionaryWordField* wordField() const { return m_word; }
    PortalField* spokenField() const { return m_spoken; }
    QCheckBox* replaceBox() const { return m_replace; }
    PortalPill* saveButton() const { return m_save; }
    // The text under the word field (a warning, a list preview or the hint).
    QString wordNote() const;
    QString spokenWarning() const;

    void submit();
    void cancel();

    // At the sheet's fixed width, wrapped lines included: whoever frames
    // the sheet sizes it from this.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void draftChanged();
    void refresh();
    void finish(DictionaryWordSheetResult result);
    void writeTexts(const DictionaryTexts& texts);
    DictionaryTexts currentTexts() const;

    DictionaryWordDraft m_draft;
    QPointer<DictionaryGridModel> m_grid;
    Settings& m_settings;
    QString m_readOnlyNotice;
    std::function<void()> m_importFromFile;
    std::function<void(DictionaryWordSheetResult)> m_close;
    // Holds an update's restart and the sheet's scrim back while the entry
    // differs from what the sheet opened with.
    InlineUpdateDraft m_updateDraft;
    bool m_saving = false;
    bool m_finished = false;
    std::optional<QString> m_outcomeMessage;

    PortalText* m_title;
    DictionaryWordField* m_word;
    PortalText* m_wordNote;
    QCheckBox* m_replace;
    PortalText* m_replaceNote;
    QWidget* m_spokenBlock;
    PortalField* m_spoken;
    PortalText* m_spokenWarning;
    PortalPill* m_save;
};
