#pragma once
// The card in the older page design where the user sees and manages the
// words learned from corrections: a header that says whether and how
// learning works (the switch, or "Paused"), the learned-words file's notice,
// a filter over all, manual and auto-added words, the word rows with an
// in-place editor and removal, "Clear learned words" behind a confirmation,
// and the words that will not be learned again. It draws a
// `DictionaryListModel` and changes nothing itself: every action goes
// through the model, and what the store answers shows up as the model's next
// state. The only setting it writes is the learning switch.
#include "hub/pages/dictionary/DictionaryListModel.h"
#include "hub/pages/dictionary/LearnedWordsCopy.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class HubCardTitle;
class HubField;
class HubPillButton;
class HubSwitch;
class PillSegmented;
class PortalText;
class QVBoxLayout;
class Settings;

class LearnedWordsCard final : public QWidget {
public:
    static inline const QString title = QStringLiteral("Learn words from corrections");

    // Neither the model nor the settings are taken; both outlive the card.
    LearnedWordsCard(DictionaryListModel& model, Settings& settings, QWidget* parent = nullptr);

    DictionaryListModel& model() const { return m_model; }
    // The header as drawn now.
    LearnedWordsCopy::HeaderCopy header() const;

    HubSwitch* learnSwitch() const { return m_switch; }
    QWidget* statusPill() const { return m_status; }
    PillSegmented* filterPicker() const { return m_picker; }
    HubPillButton* clearButton() const { return m_clear; }
    // The editor of the row being edited, while there is one.
    HubField* editor() const { return m_editor; }
    QMessageBox* clearAlert() const { return m_clearAlert; }

    // Asks before every learned word is removed.
    void confirmClear();

private:
    // What decides which widgets the list holds; the editor's text is left
    // out, so typing in it never rebuilds the row under the caret.
    struct Shape {
        std::vector<DictionaryListModel::Row> rows;
        std::optional<QUuid> editingID;
        QStringList suppressed;
        DictionaryListModel::Counts counts;
        DictionaryListModel::Filter filter = DictionaryListModel::Filter::all;
        bool canChange = true;
        bool operator==(const Shape&) const = default;
    };

    void buildHeader(QVBoxLayout* column);
    void refresh();
    void refreshHeader();
    void rebuildList();
    QWidget* wordRow(const DictionaryListModel::Row& row);
    QWidget* editorRow(const DictionaryListModel::Row& row);
    QWidget* suppressedRow(const QString& key);
    Shape shape() const;

    DictionaryListModel& m_model;
    Settings& m_settings;
    HubCardTitle* m_title = nullptr;
    HubSwitch* m_switch = nullptr;
    QWidget* m_status = nullptr;
    PortalText* m_notice = nullptr;
    PortalText* m_savedWords = nullptr;
    PortalText* m_manualPath = nullptr;
    QVBoxLayout* m_listHolder = nullptr;
    QWidget* m_list = nullptr;
    PillSegmented* m_picker = nullptr;
    HubField* m_editor = nullptr;
    HubPillButton* m_save = nullptr;
    HubPillButton* m_clear = nullptr;
    std::optional<Shape> m_shape;
    QPointer<QMessageBox> m_clearAlert;
};
