#pragma once
// The main window's dictionary page: the title row with the learning switch,
// "More actions" and "New word"; the notice banner; the filter pills and the
// search; the grid of chips or the empty state; and the footer with the
// words not learned again, the import and its result. It draws the grid
// model and writes the settings itself only to remove a manual word or rule
// and to undo that; every other change goes through the sheets and the grid
// model. Sheets open on the window's modal stack.
#include "hub/pages/dictionary/DictionaryGridModel.h"
#include "hub/pages/dictionary/DictionaryPageOptions.h"
#include "hub/pages/dictionary/DictionaryWordSheetResult.h"
#include "hub/window/HubContext.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class DictionaryChipView;
class DictionaryWordSheet;
class DictionaryManageSheet;
class ExpandingSearch;
class PortalModalPresenter;
class PortalSwitch;
class PortalText;
class QVBoxLayout;
class Settings;

class DictionaryPortalPage final : public QWidget {
    Q_OBJECT
public:
    // `modal` null: sheets are shown as windows of their own (outside the main window).
    DictionaryPortalPage(const HubContext& context, PortalModalPresenter* modal, DictionaryPageOptions options = {},
                         QWidget* parent = nullptr);
    // Over a grid model made elsewhere (previews and fixtures); takes it.
    DictionaryPortalPage(const HubContext& context, PortalModalPresenter* modal, DictionaryGridModel* grid,
                         DictionaryPageOptions options = {}, QWidget* parent = nullptr);
    ~DictionaryPortalPage() override;

    DictionaryGridModel& grid() const { return *m_grid; }
    bool learningAvailable() const;
    QList<DictionaryChipView*> chips() const;
    ExpandingSearch* search() const { return m_search; }
    PortalSwitch* learnSwitch() const { return m_learnSwitch; }
    const std::optional<QString>& importResult() const { return m_importResult; }
    const std::optional<QString>& flashID() const { return m_flashID; }
    int flashToken() const { return m_flashToken; }
    QMessageBox* clearAlert() const { return m_clearAlert; }

    // Where the import's file comes from; the system's open panel unless set.
    using FileChooser = std::function<void(std::function<void(const QString& path)>)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    void openWordSheet(const DictionaryWordDraft& draft);
    void openManageSheet();
    void runMenuAction(const DictionaryGridModel::Chip& chip, DictionaryGridModel::MenuAction action);
    void importFromFile();
    void importFile(const QString& path);
    void confirmClearLearned();
    void openTitleMenu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyRequestedFilter();
    void rebuild();
    void rebuildContent();
    void finishWordSheet(const DictionaryWordSheetResult& result);
    void flash(const QString& chipID);
    void scrollToFlash();
    void present(const QString& id, QWidget* content);
    // A dictionary sheet in its scrolling frame.
    void presentScrolling(const QString& id, QWidget* sheet);
    void dismiss(const QString& id);
    void toast(const PortalToastMessage& message);
    PortalModalPresenter* modal() const;
    QString readOnlyNotice() const;
    DictionaryTexts texts() const;
    void writeTexts(const DictionaryTexts& texts);

    HubContext m_context;
    PortalModalPresenter* m_modal;
    // The presenter as an object, when it is one: the window may release it
    // before its pages.
    QPointer<QObject> m_modalObject;
    bool m_modalIsObject;
    DictionaryPageOptions m_options;
    std::unique_ptr<Settings> m_ownSettings;
    Settings* m_settings;
    DictionaryGridModel* m_grid;
    FileChooser m_chooseFile;

    std::optional<QString> m_flashID;
    int m_flashToken = 0;
    std::optional<QString> m_importResult;
    bool m_initialSheetHandled = false;

    PortalSwitch* m_learnSwitch = nullptr;
    QWidget* m_learnBlock = nullptr;
    ExpandingSearch* m_search;
    QVBoxLayout* m_bannerHolder;
    QVBoxLayout* m_pillsHolder;
    QVBoxLayout* m_contentHolder;
    QVBoxLayout* m_footerHolder;
    QWidget* m_banner = nullptr;
    QWidget* m_pills = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_footer = nullptr;
    QPointer<QWidget> m_localSheet;
    QPointer<QMessageBox> m_clearAlert;
};
