#include "hub/pages/home/HomePortalPage.h"

#include "history/History.h"
#include "history/HistoryPageModel.h"
#include "hub/pages/history/HistoryPortalRow.h"
#include "hub/pages/home/HomeBanners.h"
#include "hub/pages/home/HomeCards.h"
#include "hub/pages/home/HomeModels.h"
#include "learning/store/LearnedTermStore.h"
#include "navigation/PreferencesAnchor.h"
#include "navigation/UIState.h"
#include "overlay/model/OverlayModel.h"
#include "product/L10n.h"
#include "product/LanguageSummary.h"
#include "product/Settings.h"
#include "product/copies/InstalledCopiesMonitor.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalBanner.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/controls/PortalToastMessage.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/insights/InsightsPanel.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextStyle.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

HomePortalPage::HomePortalPage(const HubContext& context, DictationReadiness readiness, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_readiness(readiness)
    , m_top(new QVBoxLayout)
    , m_columns(new QBoxLayout(QBoxLayout::LeftToRight))
    , m_main(new QVBoxLayout)
    , m_side(new QBoxLayout(QBoxLayout::TopToBottom))
    , m_sideHolder(new QWidget)
    , m_learningSlot(new QVBoxLayout)
    , m_recentSlot(new QVBoxLayout)
{
    using namespace Portal;
    setObjectName(u"home-page"_s);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(0);
    page->addLayout(m_top);

    m_main->setSpacing(int(Gap::homeColumns));
    m_main->setContentsMargins(0, 0, 0, 0);
    m_learningSlot->setContentsMargins(0, 0, 0, 0);
    m_recentSlot->setContentsMargins(0, 0, 0, 0);
    if (m_context.usageTally && m_context.settings) {
        InsightsPanel::Options options;
        options.clock = m_context.clock;
        options.previewNow = m_context.now;
        m_insights = new InsightsPanel(*m_context.usageTally, *m_context.settings, options);
        m_main->addWidget(m_insights);
    }
    m_main->addLayout(m_learningSlot);
    m_main->addLayout(m_recentSlot);
    m_main->addStretch(1);

    m_side->setContentsMargins(0, 0, 0, 0);
    m_side->setSpacing(int(Gap::sideCards));
    m_sideHolder->setLayout(m_side);
    Settings* settings = m_context.settings;
    QPointer<UIState> ui(m_context.ui);
    if (settings) {
        m_side->addWidget(HomeCards::shortcutsCard(HomeShortcuts::rows(
                              settings->triggerKey(), settings->doubleTapTranslates(), settings->pasteLastShortcut())),
                          1, Qt::AlignTop);
        auto showOnboarding = m_context.showOnboarding;
        m_side->addWidget(HomeCards::setupCard(
                              HomeSetup::items(settings->dictationMode(), languageSummary(settings->dictationLanguages()),
                                               settings->translationLanguage(), settings->micPreference()),
                              [ui](SettingsSection section) {
                                  if (ui)
                                      ui->openSettings(section, std::nullopt);
                              },
                              [showOnboarding] { showOnboarding(); }),
                          1, Qt::AlignTop);
    }

    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(int(Gap::homeColumns));
    m_columns->addLayout(m_main, 1);
    m_columns->addWidget(m_sideHolder, 0, Qt::AlignTop);
    page->addLayout(m_columns);
    page->addStretch(1);

    rebuildTop();
    rebuildLearning();
    rebuildRecent();
    arrangeColumns(true);
    m_sideHolder->installEventFilter(this);

    if (m_context.history)
        connect(m_context.history, &History::itemsChanged, this, &HomePortalPage::rebuildRecent);
    if (m_context.learnedTerms)
        connect(m_context.learnedTerms, &LearnedTermStore::snapshotChanged, this, &HomePortalPage::rebuildLearning);
    if (settings) {
        connect(settings, &Settings::learnFromCorrectionsChanged, this, &HomePortalPage::rebuildLearning);
        connect(settings, &Settings::saveHistoryChanged, this, &HomePortalPage::rebuildRecent);
    }
    if (DictationController* controller = m_context.controller) {
        const auto refresh = [this] { rebuildTop(); };
        connect(controller, &DictationController::phaseChanged, this, refresh);
        connect(controller, &DictationController::providerNoticeChanged, this, refresh);
        connect(controller, &DictationController::recoveryAvailableChanged, this, refresh);
        connect(controller, &DictationController::translatingChanged, this, refresh);
    }
    if (m_context.copies)
        connect(m_context.copies, &InstalledCopiesMonitor::reportChanged, this, &HomePortalPage::rebuildTop);
}

void HomePortalPage::setReadiness(DictationReadiness readiness)
{
    if (m_readiness == readiness)
        return;
    m_readiness = readiness;
    rebuildTop();
}

HomeHeadline HomePortalPage::headline() const
{
    const DictationController* controller = m_context.controller;
    const bool recovering = controller && HomeHeadline::recovering(controller->overlay().statusDetail());
    const QString trigger = m_context.settings ? m_context.settings->triggerKey().shortName() : QString();
    return HomeHeadline::make(m_context.preview.phaseOf(controller), m_readiness,
                              controller && controller->translating(), recovering, trigger);
}

QList<HomeBanner> HomePortalPage::banners() const
{
    const DictationController* controller = m_context.controller;
    HomeBanners::Input input;
    input.phase = m_context.preview.phaseOf(controller);
    input.readiness = m_readiness;
    if (Settings* settings = m_context.settings) {
        input.hasCompletedSetup = settings->hasCompletedSetup();
        input.usesHostedService = settings->usesHostedService();
        input.usesTalvenoraAccount = settings->usesTalvenoraAccount();
    }
    input.hostedState = m_context.preview.hostedState ? *m_context.preview.hostedState : m_context.hostedState();
    const HubContext* context = &m_context;
    input.connectionConfigured = [context] { return context->connectionConfiguredNow(); };
    input.providerNotice = m_context.preview.providerNoticeOf(controller);
    input.busy = controller && controller->isBusy();
    input.recoveryCount = m_context.preview.recoveryCountOf(controller);
    input.installedCopies = m_context.preview.installedCopiesOf(m_context.copies);
    return HomeBanners::make(input);
}

void HomePortalPage::perform(HomeBanner::Action action)
{
    UIState* ui = m_context.ui;
    switch (action) {
    case HomeBanner::Action::onboarding:
        m_context.showOnboarding();
        break;
    case HomeBanner::Action::retryHosted:
        m_context.retryHosted();
        break;
    case HomeBanner::Action::openConnection:
        if (ui)
            ui->openSettings(SettingsSection::account, PreferencesAnchor::connection);
        break;
    case HomeBanner::Action::retryProviders:
        if (m_context.controller)
            m_context.controller->retryProviders();
        m_context.retryHosted();
        break;
    case HomeBanner::Action::viewHistory:
        if (ui)
            ui->showPage(HubPage::history);
        break;
    case HomeBanner::Action::aboutAndHelp:
        if (ui)
            ui->openSettings(SettingsSection::about);
        break;
    }
}

void HomePortalPage::rebuildTop()
{
    if (m_topContent) {
        m_topContent->hide();
        m_topContent->deleteLater();
    }
    m_topContent = new QWidget;
    auto* column = new QVBoxLayout(m_topContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(HomeCards::titleBlock(headline()));
    const QList<HomeBanner> list = banners();
    if (!list.isEmpty()) {
        auto* group = new QVBoxLayout;
        group->setSpacing(int(Portal::Gap::banners));
        group->setContentsMargins(0, 0, 0, 16);
        for (const HomeBanner& banner : list) {
            auto* button
                = new PortalPill(banner.actionTitle, banner.primary ? PortalPill::Kind::green : PortalPill::Kind::soft);
            button->setObjectName(u"home-banner-"_s + banner.id());
            button->setEnabled(!banner.actionDisabled);
            const HomeBanner::Action action = banner.action;
            connect(button, &QAbstractButton::clicked, this, [this, action] { perform(action); });
            PortalBanner::Content content;
            content.glyph = banner.glyph();
            content.title = banner.title;
            content.lines = banner.lines;
            content.selectable = banner.selectable;
            group->addWidget(new PortalBanner(PortalBanner::Style::attention, content, {button}));
        }
        column->addLayout(group);
    }
    m_top->addWidget(m_topContent);
}

void HomePortalPage::rebuildLearning()
{
    // The panel deletes the card it held when it is handed the next one.
    if (m_learning && !m_insights) {
        m_learning->hide();
        m_learning->deleteLater();
    }
    m_learning = nullptr;
    // Without a learned-term store (and no previewed availability) the card is absent.
    std::optional<bool> available = m_context.preview.learningAvailable;
    QList<HomeLearning::Term> terms;
    if (m_context.learnedTerms) {
        const auto& stored = m_context.learnedTerms->snapshot().terms;
        terms = QList<HomeLearning::Term>(stored.begin(), stored.end());
        if (!available)
            available = m_context.automaticLearningAvailable();
    }
    if (!available) {
        if (m_insights)
            m_insights->setTrailingCard(nullptr);
        return;
    }
    const bool learn = !m_context.settings || m_context.settings->learnFromCorrections();
    const auto state
        = HomeLearning::state(*available, learn, terms, m_context.currentTime(), QTimeZone::systemTimeZone());
    QPointer<UIState> ui(m_context.ui);
    Settings* settings = m_context.settings;
    m_learning = HomeCards::learningCard(state,
                                         {[ui] {
                                              if (ui)
                                                  ui->showDictionary(DictionaryFilter::learned);
                                          },
                                          [settings] {
                                              if (settings)
                                                  settings->setLearnFromCorrections(true);
                                          }});
    if (m_insights)
        m_insights->setTrailingCard(m_learning);
    else
        m_learningSlot->addWidget(m_learning);
}

void HomePortalPage::rebuildRecent()
{
    using namespace Portal;
    if (m_recent) {
        m_recent->hide();
        m_recent->deleteLater();
    }
    m_recent = new QWidget;
    m_recent->setObjectName(u"home-recent"_s);
    auto* column = new QVBoxLayout(m_recent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(
        new PortalText(L10n::show(HomeRecentFormat::heading), TextStyle::sectionHead, color(Tokens::ink1)), 1);
    auto* viewAll = new PortalLink(HomeRecentFormat::viewAll);
    viewAll->setObjectName(u"home-recent-view-all"_s);
    QPointer<UIState> ui(m_context.ui);
    connect(viewAll, &QAbstractButton::clicked, this, [ui] {
        if (ui)
            ui->showPage(HubPage::history);
    });
    header->addWidget(viewAll);
    column->addLayout(header);

    const QList<HistoryItem> all = m_context.history ? m_context.history->items() : QList<HistoryItem>{};
    const QList<HistoryItem> items = HomeRecentFormat::items(all);
    if (items.isEmpty()) {
        const bool saving = !m_context.settings || m_context.settings->saveHistory();
        column->addWidget(new PortalText(L10n::show(saving ? HomeRecentFormat::empty : HomeRecentFormat::historyOff),
                                         TextStyle::secondary, color(Tokens::ink3)));
    } else {
        const bool refused
            = m_context.history && HistoryPageModel::writesRefused(m_context.history->persistenceError());
        const QDateTime now = m_context.currentTime();
        const QTimeZone zone = QTimeZone::systemTimeZone();
        Clock& clock = m_context.liveOrTestClock();
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (qsizetype index = 0; index < items.size(); ++index) {
            const HistoryItem& item = items.at(index);
            HistoryPortalRow::Options options;
            options.isFirst = index == 0;
            options.time = HomeRecentFormat::time(item.date, now, zone, L10n::interfaceLanguage());
            options.expanded = m_rows.expanded.contains(item.id);
            options.showingOriginal = m_rows.showingOriginal.contains(item.id);
            options.writesRefused = refused;
            options.clickExpands = true;
            const QString id = item.id;
            QPointer<HomePortalPage> self(this);
            auto actions = m_rows.actions(
                id, this, m_context, [this] { rebuildRecent(); },
                [self, id] {
                    if (!self || !self->m_context.history)
                        return;
                    if (auto undo = HistoryPageModel::deleteWithUndo(id, *self->m_context.history))
                        if (auto show = PortalEnvironment::of(self).showToast)
                            show(PortalToastMessage(undo->text, {}, undo->actionTitle, false, undo->undo));
                });
            auto* row = new HistoryPortalRow(item, options, std::move(actions), clock);
            row->copyButton()->setObjectName(u"home-recent-copy-"_s + item.id);
            row->moreButton()->setObjectName(u"home-recent-more-"_s + item.id);
            rows->addWidget(row);
        }
        column->addWidget(list);
    }
    m_recentSlot->addWidget(m_recent);
}

void HomePortalPage::arrangeColumns(bool sideBySide)
{
    m_sideBySide = sideBySide;
    if (sideBySide) {
        m_columns->setDirection(QBoxLayout::LeftToRight);
        m_side->setDirection(QBoxLayout::TopToBottom);
        m_sideHolder->setFixedWidth(int(HomeLayout::sideWidth));
    } else {
        // Under the main column, the side cards stand side by side in two halves.
        m_columns->setDirection(QBoxLayout::TopToBottom);
        m_side->setDirection(QBoxLayout::LeftToRight);
        m_sideHolder->setMinimumWidth(0);
        m_sideHolder->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void HomePortalPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool sideBySide = HomeLayout::showsSideColumn(0, event->size().width());
    if (sideBySide != m_sideBySide)
        arrangeColumns(sideBySide);
    followScrolling();
}

void HomePortalPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_scroll)
        return;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
            m_scroll = scroll;
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &HomePortalPage::followScrolling);
            break;
        }
    }
    followScrolling();
}

bool HomePortalPage::eventFilter(QObject* watched, QEvent* event)
{
    // A relayout puts the side column back at the row's top; put it where
    // the scrolling wants it.
    if (watched == m_sideHolder && event->type() == QEvent::Move)
        followScrolling();
    return QWidget::eventFilter(watched, event);
}

void HomePortalPage::followScrolling()
{
    const QRect row = m_columns->geometry();
    if (!row.isValid())
        return;
    std::optional<double> viewportTop;
    if (m_scroll && m_sideBySide)
        viewportTop = mapFrom(m_scroll->viewport(), QPoint(0, 0)).y();
    const double offset = HomeLayout::stickyOffset(viewportTop, row.top(), row.height(), m_sideHolder->height());
    const int y = row.top() + int(std::round(offset));
    if (m_sideHolder->y() != y)
        m_sideHolder->move(m_sideHolder->x(), y);
}
