#include "hub/pages/dictionary/DictionaryPortalPage.h"

#include "navigation/UIState.h"

#include "hub/pages/dictionary/DictionaryChipView.h"
#include "hub/pages/dictionary/DictionaryGlyph.h"
#include "hub/pages/dictionary/DictionaryManageSheet.h"
#include "hub/pages/dictionary/DictionaryMenuEntry.h"
#include "hub/pages/dictionary/DictionaryPageLogic.h"
#include "hub/pages/dictionary/DictionarySheetScroll.h"
#include "hub/pages/dictionary/DictionaryWordGridLayout.h"
#include "hub/pages/dictionary/DictionaryWordSheet.h"
#include "hub/pages/dictionary/DictionaryWordSheetLogic.h"
#include "hub/pages/dictionary/DictionaryWrapRow.h"
#include "hub/pages/dictionary/LearnedWordsCopy.h"
#include "hub/window/PortalModalPresenter.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "navigation/UIState.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/ExpandingSearch.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalBanner.h"
#include "ui/controls/PortalEmptyState.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalText.h"
#include "ui/controls/PortalToastMessage.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include "core/store/InMemoryDefaults.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace Logic = DictionaryPageLogic;
using Chip = DictionaryGridModel::Chip;
using Filter = DictionaryListModel::Filter;

namespace {

// The capsule behind the learning switch.
class LearnBlock final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = height() / 2.0;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Portal::color(Portal::Tokens::fillThin).resolve(this));
    }
};

// The "Paused" status word on its capsule.
class StatusPill final : public PortalText {
public:
    StatusPill()
        : PortalText(L10n::show(LearnedWordsCopy::pausedStatus), HubFont::make(11.5, QFont::Medium),
                     Portal::color(Portal::Tokens::ink3))
    {
        setAccessibleName(L10n::show(LearnedWordsCopy::pausedStatusAccessibilityLabel));
        setContentsMargins(8, 0, 8, 0);
        setFixedHeight(20);
        setLineLimit(1);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
            painter.fillPath(shape, Portal::color(Portal::Tokens::fillTough).resolve(this));
        }
        PortalText::paintEvent(event);
    }
};

std::shared_ptr<CorrectionLearningCoordinator> coordinatorOf(const HubContext& context)
{
    return context.learning.lock();
}

}

DictionaryPortalPage::DictionaryPortalPage(const HubContext& context, PortalModalPresenter* modal,
                                           DictionaryPageOptions options, QWidget* parent)
    : DictionaryPortalPage(context, modal, nullptr, std::move(options), parent)
{
}

DictionaryPortalPage::DictionaryPortalPage(const HubContext& context, PortalModalPresenter* modal,
                                           DictionaryGridModel* grid, DictionaryPageOptions options, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_modal(modal)
    , m_modalObject(dynamic_cast<QObject*>(modal))
    , m_modalIsObject(m_modalObject != nullptr)
    , m_options(std::move(options))
    , m_ownSettings(context.settings ? nullptr : std::make_unique<Settings>(std::make_shared<InMemoryDefaults>()))
    , m_settings(context.settings ? context.settings : m_ownSettings.get())
    , m_grid(grid)
    , m_search(new ExpandingSearch(Logic::searchPlaceholder, Logic::clearSearch, true))
    , m_bannerHolder(new QVBoxLayout)
    , m_pillsHolder(new QVBoxLayout)
    , m_contentHolder(new QVBoxLayout)
    , m_footerHolder(new QVBoxLayout)
{
    using namespace Portal;
    setObjectName(u"dictionary-page"_s);
    if (m_grid)
        m_grid->setParent(this);
    else if (const auto coordinator = coordinatorOf(context))
        m_grid = new DictionaryGridModel(*m_settings, coordinator, this);
    else
        m_grid = new DictionaryGridModel(*m_settings, this);
    if (m_options.query)
        m_grid->setQuery(*m_options.query);
    // A route that asked for a filter (the home page's learned words) wins
    // over the search, now and whenever it asks again.
    if (m_context.ui) {
        applyRequestedFilter();
        connect(m_context.ui, &UIState::dictionaryFilterChanged, this, &DictionaryPortalPage::applyRequestedFilter);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The title and its actions wrap onto two lines in a narrow window.
    auto* titleHolder = new QWidget;
    auto* titleRow = new DictionaryWrapRow(Metrics::titleRowGap, 10, titleHolder);
    auto* title = new PortalText(L10n::show(Logic::pageTitle), TextStyle::pageTitle, color(Tokens::ink1));
    title->setLineLimit(1);
    titleRow->addWidget(title);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    if (m_grid->hasCoordinator()) {
        m_learnBlock = new LearnBlock;
        m_learnBlock->setObjectName(u"dictionary-learn-toggle"_s);
        m_learnBlock->setToolTip(L10n::show(Logic::learnToggleTooltip(learningAvailable())));
        m_learnBlock->setFixedHeight(32);
        PortalProbeTag::attach(m_learnBlock, u"dictionary-learn"_s, u"title-actions"_s);
        auto* block = new QHBoxLayout(m_learnBlock);
        block->setContentsMargins(12, 0, 12, 0);
        block->setSpacing(9);
        block->addWidget(new DictionaryGlyph(DictionaryGlyph::Kind::sparkle, 14, color(Tokens::mint)));
        auto* label = new PortalText(L10n::show(Logic::learnToggleTitle), HubFont::make(13), color(Tokens::ink2));
        label->setLineLimit(1);
        block->addWidget(label);
        if (learningAvailable()) {
            m_learnSwitch = new PortalSwitch(Logic::learnToggleAccessibilityLabel);
            m_learnSwitch->setObjectName(u"dictionary-learn-switch"_s);
            m_learnSwitch->setPhysicalTarget(u"button-physical:label:"_s + Logic::learnToggleAccessibilityLabel);
            m_learnSwitch->setChecked(m_settings->learnFromCorrections());
            connect(m_learnSwitch, &QAbstractButton::toggled, this,
                    [this](bool on) { m_settings->setLearnFromCorrections(on); });
            connect(m_settings, &Settings::learnFromCorrectionsChanged, this, [this](bool on) {
                if (m_learnSwitch && m_learnSwitch->isChecked() != on)
                    m_learnSwitch->setChecked(on);
                rebuild();
            });
            block->addWidget(m_learnSwitch);
        } else {
            block->addWidget(new StatusPill);
        }
        actions->addWidget(m_learnBlock);
    }
    auto* more = new IconButton(u"more-dots"_s, Logic::moreActions);
    more->setObjectName(u"dictionary-more"_s);
    PortalProbeTag::attach(more, u"dictionary-more"_s, u"title-actions"_s);
    connect(more, &QAbstractButton::clicked, this, &DictionaryPortalPage::openTitleMenu);
    actions->addWidget(more);
    auto* newWord = new PortalPill(Logic::newWord, PortalPill::Kind::green);
    newWord->setGlyph(u"plus"_s);
    newWord->setObjectName(u"dictionary-new-word"_s);
    PortalProbeTag::attach(newWord, u"dictionary-new-word"_s, u"title-actions"_s);
    connect(newWord, &QAbstractButton::clicked, this,
            [this] { openWordSheet(DictionaryWordDraft::adding(QString(), QString(), false)); });
    actions->addWidget(newWord);
    auto* actionsHolder = new QWidget;
    actions->setContentsMargins(0, 0, 0, 0);
    actionsHolder->setLayout(actions);
    titleRow->addWidget(actionsHolder);
    titleHolder->setMinimumHeight(int(Metrics::titleRowMinHeight));
    page->addWidget(titleHolder);
    page->addSpacing(int(Metrics::titleRowBottom));

    m_bannerHolder->setContentsMargins(0, 0, 0, 0);
    page->addLayout(m_bannerHolder);

    // Filter pills and search.
    auto* filterHolder = new QWidget;
    auto* filterRow = new DictionaryWrapRow(12, 8, filterHolder);
    auto* pillsHolder = new QWidget;
    m_pillsHolder->setContentsMargins(0, 0, 0, 0);
    pillsHolder->setLayout(m_pillsHolder);
    filterRow->addWidget(pillsHolder);
    m_search->setObjectName(u"dictionary-search"_s);
    PortalProbeTag::attach(m_search, u"dictionary-search"_s, u"filter-pills"_s);
    if (!m_grid->query().isEmpty()) {
        m_search->send(ExpandingSearchModel::Event::open);
        m_search->field()->setText(m_grid->query());
    }
    connect(m_search->field(), &QLineEdit::textChanged, this, [this](const QString& text) { m_grid->setQuery(text); });
    filterRow->addWidget(m_search);
    page->addWidget(filterHolder);
    page->addSpacing(6);

    m_contentHolder->setContentsMargins(0, 14, 0, 0);
    page->addLayout(m_contentHolder);
    m_footerHolder->setContentsMargins(0, 22, 0, 0);
    page->addLayout(m_footerHolder);
    page->addStretch(1);

    m_chooseFile = [this](std::function<void(const QString&)> chosen) {
        auto* dialog = new QFileDialog(window(), QString(), QString(), L10n::show(u"Text files (*.txt *.csv *.tsv *.text)"_s));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setLabelText(QFileDialog::Accept, L10n::show(Logic::importPrompt));
        dialog->setWindowTitle(L10n::show(Logic::importMessage));
        connect(dialog, &QFileDialog::fileSelected, this, [chosen](const QString& path) { chosen(path); });
        dialog->open();
    };

    connect(m_grid, &DictionaryGridModel::changed, this, &DictionaryPortalPage::rebuild);
    rebuild();
}

DictionaryPortalPage::~DictionaryPortalPage()
{
    // Sheets of this page must not outlive the models they edit.
    if (PortalModalPresenter* presenter = modal()) {
        for (const QString& id : {Logic::wordSheetID, Logic::manageSheetID}) {
            if (presenter->isPresenting(id))
                presenter->dismissSheet(id);
        }
    }
    if (m_localSheet)
        m_localSheet->deleteLater();
}

bool DictionaryPortalPage::learningAvailable() const
{
    return m_context.preview.learningAvailable.value_or(m_grid->automaticLearningAvailable());
}

QString DictionaryPortalPage::readOnlyNotice() const
{
    return Logic::readOnlyNotice(m_grid->list().notice(), learningAvailable(), m_settings->learnFromCorrections());
}

void DictionaryPortalPage::writeTexts(const DictionaryTexts& texts)
{
    // Each setting only when it changed: every write is saved and published.
    if (m_settings->dictionaryText() != texts.dictionaryText)
        m_settings->setDictionaryText(texts.dictionaryText);
    if (m_settings->replacementsText() != texts.replacementsText)
        m_settings->setReplacementsText(texts.replacementsText);
}

DictionaryTexts DictionaryPortalPage::texts() const
{
    return {.dictionaryText = m_settings->dictionaryText(), .replacementsText = m_settings->replacementsText()};
}

QList<DictionaryChipView*> DictionaryPortalPage::chips() const
{
    return m_content ? m_content->findChildren<DictionaryChipView*>() : QList<DictionaryChipView*>{};
}

void DictionaryPortalPage::rebuild()
{
    using namespace Portal;
    const auto replace = [](QWidget*& slot, QWidget* made, QVBoxLayout* holder) {
        if (slot) {
            slot->hide();
            slot->deleteLater();
        }
        slot = made;
        if (made)
            holder->addWidget(made);
    };

    // Banner.
    QWidget* banner = nullptr;
    if (const auto lines = Logic::banner(m_grid->hasCoordinator(), learningAvailable(),
                                         m_settings->learnFromCorrections(), m_grid->list().notice())) {
        PortalBanner::Content content;
        content.lines = lines->lines;
        auto* made = new PortalBanner(lines->warning ? PortalBanner::Style::noticeWarning : PortalBanner::Style::notice,
                                      content);
        made->setObjectName(u"dictionary-notice"_s);
        banner = new QWidget;
        auto* holder = new QVBoxLayout(banner);
        holder->setContentsMargins(0, 0, 0, 14);
        holder->addWidget(made);
    }
    replace(m_banner, banner, m_bannerHolder);

    // Filter pills, in drawing order.
    const DictionaryListModel::Counts counts = m_grid->counts();
    QList<PillSegmented::Segment> segments;
    for (const Filter filter : DictionaryGridModel::displayOrder) {
        PillSegmented::Segment segment{.value = QVariant::fromValue(int(filter)),
                                       .title = DictionaryGridModel::visibleLabel(filter)};
        segment.accessibilityLabel = m_grid->a11yLabel(filter);
        switch (filter) {
        case Filter::all:
            segment.count = counts.all;
            break;
        case Filter::learned:
            segment.count = counts.learned;
            segment.glyph = u"sparkle"_s;
            segment.glyphColour = color(Tokens::mint);
            break;
        case Filter::manual:
            segment.count = counts.manual;
            segment.glyph = u"pencil"_s;
            segment.glyphColour = color(Tokens::ink3);
            break;
        }
        segments.append(segment);
    }
    auto* pills = new PillSegmented(segments, QVariant::fromValue(int(m_grid->filter())), PortalControlSize::regular,
                                    u"dictionary-filters"_s);
    pills->setObjectName(u"dictionary-filters"_s);
    PortalProbeTag::attach(pills, u"dictionary-filters"_s, u"filter-pills"_s);
    connect(pills, &PillSegmented::chosen, this, [this](const QVariant& value) {
        const Filter chosen = Filter(value.toInt());
        // Later, so the pill that sent this is not deleted under its own signal.
        QTimer::singleShot(0, this, [this, chosen] { m_grid->setFilter(chosen); });
    });
    replace(m_pills, pills, m_pillsHolder);

    rebuildContent();

    // Footer.
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    if (const auto line = m_grid->suppressedLine()) {
        auto* manage = new PortalLink(*line, true);
        manage->setObjectName(u"dictionary-manage"_s);
        connect(manage, &QAbstractButton::clicked, this, &DictionaryPortalPage::openManageSheet);
        links->addWidget(manage);
    }
    links->addStretch(1);
    auto* import = new PortalLink(Logic::importTitle, true);
    import->setObjectName(u"dictionary-import"_s);
    import->setToolTip(L10n::show(Logic::importHelp));
    connect(import, &QAbstractButton::clicked, this, &DictionaryPortalPage::importFromFile);
    links->addWidget(import);
    column->addLayout(links);
    if (m_importResult) {
        // Built from already looked-up sentences and the file's own name.
        auto* result = new PortalText(*m_importResult, HubFont::make(12.5), color(Tokens::ink2));
        result->setObjectName(u"dictionary-import-result"_s);
        result->setWordWrap(true);
        result->setSelectable(true);
        column->addWidget(result);
    }
    if (const auto privacy = Logic::privacyLine(m_grid->hasCoordinator(), learningAvailable())) {
        auto* line = new PortalText(L10n::show(*privacy), HubFont::make(12.5), color(Tokens::ink3));
        line->setObjectName(u"dictionary-privacy"_s);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    replace(m_footer, footer, m_footerHolder);
}

void DictionaryPortalPage::rebuildContent()
{
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    if (const auto lines = Logic::emptyLines(*m_grid, learningAvailable())) {
        auto* empty = new PortalEmptyState(lines->primary, lines->secondary);
        empty->setObjectName(u"dictionary-empty"_s);
        m_content = empty;
        m_contentHolder->addWidget(empty);
        return;
    }
    const std::vector<Chip> visible = m_grid->visibleChips();
    if (visible.empty())
        return;
    m_content = new QWidget;
    m_content->setObjectName(u"dictionary-grid"_s);
    auto* grid = new DictionaryWordGridLayout(0, m_content);
    for (const Chip& chip : visible) {
        DictionaryChipView::Options options{.query = m_grid->query(),
                                            .changeable = m_grid->isChangeable(chip),
                                            .menuItems = m_grid->menuItems(chip),
                                            .revealActions = m_options.revealActions,
                                            .flash = m_flashID == chip.id};
        auto* view = new DictionaryChipView(
            chip, options, [this, chip] { openWordSheet(DictionaryWordDraft::editing(chip)); },
            [this, chip](DictionaryGridModel::MenuAction action) { runMenuAction(chip, action); });
        PortalProbeTag::attach(view, u"chip-"_s + chip.id, u"chips"_s);
        grid->addWidget(view);
    }
    m_contentHolder->addWidget(m_content);
}

PortalModalPresenter* DictionaryPortalPage::modal() const
{
    if (!m_modalIsObject)
        return m_modal; // a presenter that is no object lives as long as the page
    return m_modalObject ? m_modal : nullptr;
}

void DictionaryPortalPage::present(const QString& id, QWidget* content)
{
    if (PortalModalPresenter* presenter = modal()) {
        presenter->presentSheet(id, content);
        return;
    }
    // Outside the main window: the sheet is a window of its own.
    if (m_localSheet)
        m_localSheet->deleteLater();
    content->setParent(this, Qt::Dialog);
    content->setAttribute(Qt::WA_DeleteOnClose);
    m_localSheet = content;
    content->show();
}

void DictionaryPortalPage::dismiss(const QString& id)
{
    if (PortalModalPresenter* presenter = modal()) {
        presenter->dismissSheet(id);
        return;
    }
    if (m_localSheet) {
        m_localSheet->close();
        m_localSheet = nullptr;
    }
}

void DictionaryPortalPage::toast(const PortalToastMessage& message)
{
    if (auto show = PortalEnvironment::of(this).showToast)
        show(message);
}

void DictionaryPortalPage::openWordSheet(const DictionaryWordDraft& draft)
{
    QPointer<DictionaryPortalPage> self(this);
    auto* sheet = new DictionaryWordSheet(
        draft, *m_grid, *m_settings, readOnlyNotice(),
        [self] {
            if (!self)
                return;
            self->dismiss(Logic::wordSheetID);
            // After the sheet has gone, so the file panel opens over the page.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->importFromFile();
            });
        },
        [self](DictionaryWordSheetResult result) {
            if (!self)
                return;
            self->dismiss(Logic::wordSheetID);
            self->finishWordSheet(result);
        });
    presentScrolling(Logic::wordSheetID, sheet);
}

void DictionaryPortalPage::openManageSheet()
{
    QPointer<DictionaryPortalPage> self(this);
    presentScrolling(Logic::manageSheetID, new DictionaryManageSheet(*m_grid, [self] {
                         if (self)
                             self->dismiss(Logic::manageSheetID);
                     }));
}

void DictionaryPortalPage::presentScrolling(const QString& id, QWidget* sheet)
{
    auto* frame = new DictionarySheetScroll(sheet);
    present(id, frame);
    connect(frame, &DictionarySheetScroll::idealSizeChanged, this, [this, id, frame] {
        // Presenting the same content again lays the sheet out anew.
        if (PortalModalPresenter* presenter = modal(); presenter && presenter->isPresenting(id))
            presenter->presentSheet(id, frame);
        else if (m_localSheet == frame)
            frame->adjustSize();
    });
}

void DictionaryPortalPage::finishWordSheet(const DictionaryWordSheetResult& result)
{
    if (!result.saved)
        return;
    if (result.toast)
        toast(*result.toast);
    if (!result.chipID)
        return;
    if (Logic::needsReveal(*result.chipID, m_grid->visibleChips())) {
        m_grid->setFilter(Filter::all);
        m_search->field()->clear();
        m_grid->setQuery(QString());
    }
    flash(*result.chipID);
}

void DictionaryPortalPage::flash(const QString& chipID)
{
    m_flashID = chipID;
    ++m_flashToken;
    rebuildContent();
    // One turn later, once a reset filter or search has put the chip in the grid.
    QPointer<DictionaryPortalPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->scrollToFlash();
    });
}

void DictionaryPortalPage::scrollToFlash()
{
    if (!m_flashID)
        return;
    QScrollArea* area = nullptr;
    for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area)
        return;
    for (DictionaryChipView* chip : chips()) {
        if (chip->chip().id == *m_flashID) {
            area->ensureWidgetVisible(chip, 0, 0);
            return;
        }
    }
}

void DictionaryPortalPage::runMenuAction(const Chip& chip, DictionaryGridModel::MenuAction action)
{
    using Action = DictionaryGridModel::MenuAction;
    if (action == Action::edit) {
        openWordSheet(DictionaryWordDraft::editing(chip));
        return;
    }
    if (const auto removal = Logic::removal(chip, texts())) {
        const DictionaryTexts before = removal->before;
        const DictionaryTexts after = removal->after;
        writeTexts(after);
        QPointer<DictionaryPortalPage> self(this);
        toast(PortalToastMessage(Logic::removedToast(chip), {}, Logic::undo, false, [self, before, after] {
            if (!self)
                return;
            // Only while nothing else changed the texts since.
            if (const auto restored = Logic::undoRemoval(before, after, self->texts()))
                self->writeTexts(*restored);
        }));
        return;
    }
    QPointer<DictionaryPortalPage> self(this);
    const QString notice = readOnlyNotice();
    m_grid->perform(action, chip, [self, chip, notice](LearnedTermStore::ChangeOutcome outcome) {
        if (!self)
            return;
        if (const auto text = Logic::removalToast(outcome, chip, notice))
            self->toast(PortalToastMessage(*text, {}, std::nullopt, false, nullptr));
    });
}

void DictionaryPortalPage::importFromFile()
{
    if (!m_chooseFile)
        return;
    QPointer<DictionaryPortalPage> self(this);
    m_chooseFile([self](const QString& path) {
        if (self && !path.isEmpty())
            self->importFile(path);
    });
}

void DictionaryPortalPage::importFile(const QString& path)
{
    m_importResult = m_settings->importDictionaryTerms(path, [](const QString& english) { return L10n::show(english); });
    rebuild();
}

void DictionaryPortalPage::openTitleMenu()
{
    std::vector<std::optional<DictionaryMenuEntry>> entries;
    for (const DictionaryTitleMenuItem& item :
         Logic::titleMenu(m_grid->hasCoordinator(), m_grid->hasLearned(), m_grid->canChange())) {
        using K = DictionaryTitleMenuItem::Kind;
        switch (item.kind) {
        case K::separator:
            entries.push_back(std::nullopt);
            break;
        case K::importFromFile:
            entries.push_back(DictionaryMenuEntry{.title = *item.title(),
                                                  .glyph = u"square.and.arrow.down"_s,
                                                  .destructive = false,
                                                  .enabled = true,
                                                  .action = [this] { importFromFile(); }});
            break;
        case K::manage:
            entries.push_back(DictionaryMenuEntry{.title = *item.title(),
                                                  .glyph = u"nosign"_s,
                                                  .destructive = false,
                                                  .enabled = true,
                                                  .action = [this] { openManageSheet(); }});
            break;
        case K::clearLearned:
            entries.push_back(DictionaryMenuEntry{.title = *item.title(),
                                                  .glyph = u"trash"_s,
                                                  .destructive = true,
                                                  .enabled = item.enabled,
                                                  .action = [this] { confirmClearLearned(); }});
            break;
        }
    }
    DictionaryMenuEntry::popUp(entries, findChild<QWidget*>(u"dictionary-more"_s));
}

void DictionaryPortalPage::confirmClearLearned()
{
    if (m_clearAlert)
        return;
    auto* alert = new QMessageBox(QMessageBox::Warning, L10n::show(Logic::clearAlertTitle),
                                  L10n::show(Logic::clearAlertMessage), QMessageBox::NoButton, window());
    alert->setObjectName(u"dictionary-clear-alert"_s);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(L10n::show(u"Cancel"_s), QMessageBox::RejectRole);
    QPushButton* clear = alert->addButton(L10n::show(Logic::clearAlertTitle), QMessageBox::DestructiveRole);
    QPointer<DictionaryPortalPage> self(this);
    connect(alert, &QMessageBox::buttonClicked, this, [self, clear](QAbstractButton* button) {
        if (self && button == static_cast<QAbstractButton*>(clear))
            self->m_grid->clearLearned();
    });
    m_clearAlert = alert;
    alert->open();
}

void DictionaryPortalPage::applyRequestedFilter()
{
    if (const auto requested = m_context.ui->dictionaryFilter()) {
        m_grid->setFilter(*requested);
        m_grid->setQuery(QString());
    }
}

void DictionaryPortalPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_initialSheetHandled)
        return;
    m_initialSheetHandled = true;
    if (m_options.sheet == DictionaryPageOptions::Sheet::manage)
        openManageSheet();
    else if (m_options.sheet == DictionaryPageOptions::Sheet::word)
        openWordSheet(m_options.draft.value_or(DictionaryWordDraft::adding(QString(), QString(), false)));
}
