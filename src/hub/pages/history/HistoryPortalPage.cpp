#include "hub/pages/history/HistoryPortalPage.h"
#include "hub/pages/history/SavedRecordingsCard.h"

#include "core/time/Clock.h"
#include "history/History.h"
#include "history/HistoryFilter.h"
#include "hub/pages/history/HistoryPortalRow.h"
#include "navigation/UIState.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/ExpandingSearch.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalEmptyState.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalText.h"
#include "ui/controls/PortalToastMessage.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace Model = HistoryPageModel;

namespace {

// A rounded surface: the privacy card's thin fill, a day block's card.
class Block final : public QWidget {
public:
    Block(Portal::Token fill, double radius, bool edged)
        : m_fill(fill)
        , m_radius(radius)
        , m_edged(edged)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(shape, color(m_fill).resolve(this));
        if (m_edged) {
            painter.setPen(QPen(color(Tokens::line).resolve(this), 1));
            painter.drawPath(shape);
        }
    }

private:
    Portal::Token m_fill;
    double m_radius;
    bool m_edged;
};

class LockTile final : public QWidget {
public:
    LockTile() { setFixedSize(int(Model::Metrics::privacyTile), int(Model::Metrics::privacyTile)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = Model::Metrics::privacyTileRadius;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(shape, color(Tokens::card).resolve(this));
        painter.setPen(QPen(color(Tokens::line).resolve(this), 1));
        painter.drawPath(shape);
        PortalGlyph::paint(painter, u"lock"_s, QRectF(8, 8, 14, 14), color(Tokens::ink2).resolve(this));
    }
};

QString localeName()
{
    return L10n::interfaceLanguage();
}

}

HistoryPortalPage::HistoryPortalPage(const HubContext& context, const std::optional<HistoryPagePreset>& preset,
                                     QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_search(new ExpandingSearch(Model::Text::searchPlaceholder, Model::Text::clearSearch, true))
    , m_error(new PortalText(QString(), HubFont::make(13), Portal::color(Portal::Tokens::amber)))
    , m_pillsHolder(new QVBoxLayout)
    , m_count(new PortalText(QString(), HubFont::make(Model::Metrics::countFont), Portal::color(Portal::Tokens::ink3)))
{
    using namespace Portal;
    setObjectName(u"history-page"_s);
    if (preset) {
        m_filter = preset->filter;
        m_query = m_appliedQuery = preset->query;
        m_rows.expanded = preset->expanded;
        m_rows.showingOriginal = preset->showingWhatYouSaid;
        m_revealing = preset->revealingActions;
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Title row.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(Metrics::titleRowGap));
    auto* title = new PortalText(L10n::show(Model::Text::pageTitle), TextStyle::pageTitle, color(Tokens::ink1));
    title->setLineLimit(1);
    titleRow->addWidget(title, 1);
    m_search->setObjectName(u"history-search"_s);
    PortalProbeTag::attach(m_search, u"history-search"_s, u"title-actions"_s);
    if (!m_query.isEmpty()) {
        m_search->send(ExpandingSearchModel::Event::open);
        m_search->field()->setText(m_query);
    }
    connect(m_search->field(), &QLineEdit::textChanged, this, &HistoryPortalPage::setQuery);
    auto* more = new IconButton(u"ellipsis"_s, Model::Text::moreActions);
    more->setObjectName(u"history-more"_s);
    PortalProbeTag::attach(more, u"history-more"_s, u"title-actions"_s);
    connect(more, &QAbstractButton::clicked, this, &HistoryPortalPage::openTitleMenu);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(m_search);
    actions->addWidget(more);
    titleRow->addLayout(actions);
    auto* titleHolder = new QWidget;
    titleHolder->setLayout(titleRow);
    titleHolder->setMinimumHeight(int(Metrics::titleRowMinHeight));
    titleRow->setContentsMargins(0, 0, 0, 0);
    page->addWidget(titleHolder);
    page->addSpacing(int(Metrics::titleRowBottom));

    // Where history is kept, with the save-history switch.
    auto* privacy = new Block(Tokens::fillThin, Model::Metrics::privacyRadius, false);
    privacy->setObjectName(u"history-privacy"_s);
    auto* privacyColumn = new QVBoxLayout(privacy);
    const auto* padding = Model::Metrics::privacyPadding;
    privacyColumn->setContentsMargins(int(padding[1]), int(padding[0]), int(padding[3]), int(padding[2]));
    privacyColumn->setSpacing(10);
    auto* privacyRow = new QHBoxLayout;
    m_privacyRow = privacyRow;
    privacyRow->setSpacing(12);
    privacyColumn->addLayout(privacyRow);
    m_lockTile = new LockTile;
    privacyRow->addWidget(m_lockTile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(
        new PortalText(L10n::show(Model::Text::privacyTitle), TextStyle::settingTitle, color(Tokens::ink1)));
    QStringList body;
    for (const QString& sentence : Model::privacyBody(History::maxItems))
        body.append(L10n::show(sentence));
    texts->addWidget(new PortalText(body.join(u' '), TextStyle::secondary, color(Tokens::ink3)));
    privacyRow->addLayout(texts, 1);
    m_switchStack = new QWidget;
    m_switchStack->setObjectName(u"history-save-stack"_s);
    auto* switchRow = new QHBoxLayout(m_switchStack);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(10);
    auto* saveLabel = new PortalText(L10n::show(Model::Text::saveHistoryLabel), HubFont::make(13), color(Tokens::ink2));
    saveLabel->setLineLimit(1);
    switchRow->addWidget(saveLabel, 0, Qt::AlignVCenter);
    auto* save = new PortalSwitch(Model::Text::saveHistoryLabel);
    save->setObjectName(u"history-save-switch"_s);
    if (m_context.settings) {
        save->setChecked(m_context.settings->saveHistory());
        connect(save, &QAbstractButton::toggled, this, [this](bool on) {
            m_context.settings->setSaveHistory(on);
            rebuild();
        });
    }
    switchRow->addWidget(save, 0, Qt::AlignVCenter);
    m_switchStack->setFixedSize(m_switchStack->sizeHint());
    privacyRow->addWidget(m_switchStack, 0, Qt::AlignVCenter);
    // Narrow: the switch goes under the text, lined up with it.
    m_privacyBelow = new QHBoxLayout;
    m_privacyBelow->setContentsMargins(int(Model::Metrics::privacyTile) + 12, 0, 0, 0);
    privacyColumn->addLayout(m_privacyBelow);
    page->addWidget(privacy);
    page->addSpacing(int(Model::Metrics::privacyBottom));

    m_error->setObjectName(u"history-persistence-error"_s);
    m_error->setSelectable(true);
    m_error->setContentsMargins(0, 0, 0, 14);
    page->addWidget(m_error);

    // Recordings waiting for a retry, above the list while no search runs.
    if (m_context.controller) {
        m_recovery = new QWidget;
        auto* recovery = new QVBoxLayout(m_recovery);
        recovery->setContentsMargins(0, 0, 0, 18);
        recovery->addWidget(new SavedRecordingsCard(*m_context.controller));
        page->addWidget(m_recovery);
        connect(m_context.controller, &DictationController::recoveryRecordingURLsChanged, this,
                &HistoryPortalPage::refreshRecovery);
        connect(m_context.controller, &DictationController::recoveryAvailableChanged, this,
                &HistoryPortalPage::refreshRecovery);
    }

    // Filter pills and count.
    m_filterRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filterRow->setSpacing(12);
    m_filterRow->addLayout(m_pillsHolder);
    m_count->setLineLimit(1);
    m_count->setObjectName(u"history-count"_s);
    m_filterRow->addWidget(m_count, 0, Qt::AlignVCenter);
    m_filterRow->addStretch(1);
    m_filterRow->setContentsMargins(0, 0, 0, int(Model::Metrics::filterRowBottom));
    page->addLayout(m_filterRow);

    m_listLayout = new QVBoxLayout;
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    page->addLayout(m_listLayout);
    page->addStretch(1);

    if (m_context.history) {
        connect(m_context.history, &History::itemsChanged, this, &HistoryPortalPage::rebuild);
        connect(m_context.history, &History::persistenceErrorChanged, this, &HistoryPortalPage::rebuild);
    }
    rebuild();
    scheduleDayRefresh();
}

void HistoryPortalPage::resizeEvent(QResizeEvent* event)
{
    arrange(event->size().width());
    QWidget::resizeEvent(event);
}

void HistoryPortalPage::arrange(int width)
{
    // The filter pills and their count share a line while both fit at their
    // natural widths; otherwise the count goes under the pills.
    const int pills = m_pills ? m_pills->sizeHint().width() : 0;
    const bool filterFits = pills + 12 + qCeil(m_count->idealWidth()) <= width;
    m_filterRow->setDirection(filterFits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_filterRow->setSpacing(filterFits ? 12 : 6);
    m_filterRow->setAlignment(m_count, filterFits ? Qt::AlignVCenter : Qt::AlignLeft);

    // The switch stays beside the privacy text while the text keeps its
    // ideal width.
    const auto* padding = Model::Metrics::privacyPadding;
    const double wide = padding[1] + Model::Metrics::privacyTile + 12 + Model::Metrics::privacyTextIdealWidth + 12
        + m_switchStack->width() + padding[3];
    const bool privacyFits = wide <= width;
    if (privacyFits == (m_privacyRow->indexOf(m_switchStack) >= 0))
        return;
    if (privacyFits) {
        m_privacyBelow->removeWidget(m_switchStack);
        m_privacyRow->addWidget(m_switchStack, 0, Qt::AlignVCenter);
    } else {
        m_privacyRow->removeWidget(m_switchStack);
        m_privacyBelow->addWidget(m_switchStack, 0, Qt::AlignLeft);
    }
    m_privacyRow->setAlignment(m_lockTile, privacyFits ? Qt::AlignVCenter : Qt::AlignTop);
}

HistoryPortalPage::~HistoryPortalPage()
{
    m_debounce.cancel();
    m_dayRefresh.cancel();
}

void HistoryPortalPage::setFilter(Model::Filter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    if (m_pills)
        m_pills->setSelection(QVariant::fromValue(int(filter)));
    rebuildList();
}

void HistoryPortalPage::setQuery(const QString& query)
{
    m_query = query;
    m_debounce.cancel();
    const bool animates = PortalEnvironment::of(this).animates;
    if (Model::appliesImmediately(query, animates)) {
        m_appliedQuery = query;
        rebuildList();
        return;
    }
    // Each keystroke restarts the pause; only the last text is applied.
    QPointer<HistoryPortalPage> self(this);
    m_debounce = m_context.liveOrTestClock().schedule(Model::Metrics::searchDebounce, [self, query] {
        if (!self)
            return;
        self->m_appliedQuery = query;
        self->rebuildList();
    });
}

QList<HistoryPortalRow*> HistoryPortalPage::rows() const
{
    return m_list ? m_list->findChildren<HistoryPortalRow*>() : QList<HistoryPortalRow*>{};
}

QString HistoryPortalPage::countText() const
{
    return m_count->text();
}

void HistoryPortalPage::rebuild()
{
    const QString error = m_context.history ? m_context.history->persistenceError() : QString();
    m_error->setText(error.isEmpty() ? QString() : L10n::show(error));
    m_error->setVisible(!error.isEmpty());
    refreshCounts();
    rebuildList();
    arrange(width());
}

void HistoryPortalPage::refreshCounts()
{
    const QList<HistoryItem> items = m_context.history ? m_context.history->items() : QList<HistoryItem>{};
    const Model::Counts counts = Model::counts(items);
    QList<PillSegmented::Segment> segments;
    for (Model::Filter filter : {Model::Filter::all, Model::Filter::dictations, Model::Filter::translations})
        segments.append({QVariant::fromValue(int(filter)), enumRow(filter).title.toString(), counts.count(filter)});
    if (m_pills)
        m_pills->deleteLater();
    m_pills = new PillSegmented(segments, QVariant::fromValue(int(m_filter)), PortalControlSize::regular,
                                u"history-filters"_s);
    connect(m_pills, &PillSegmented::chosen, this,
            [this](const QVariant& value) { setFilter(Model::Filter(value.toInt())); });
    m_pillsHolder->addWidget(m_pills);
}

void HistoryPortalPage::refreshRecovery()
{
    if (!m_recovery)
        return;
    const bool waiting = m_context.preview.recoveryCountOf(m_context.controller) > 0;
    m_recovery->setVisible(waiting && !Model::isSearching(m_appliedQuery));
}

void HistoryPortalPage::rebuildList()
{
    refreshRecovery();
    const QList<HistoryItem> items = m_context.history ? m_context.history->items() : QList<HistoryItem>{};
    m_shown = Model::filtered(items, m_filter, m_appliedQuery);
    m_count->setText(L10n::show(Model::countLabel(m_shown.size(), Model::isSearching(m_appliedQuery))));
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
        m_list = nullptr;
    }
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    const bool saveHistory = !m_context.settings || m_context.settings->saveHistory();
    if (auto state = Model::emptyState(items.size(), m_shown.size(), m_filter, m_appliedQuery, saveHistory)) {
        m_empty = new PortalEmptyState(L10n::show(state->title),
                                       state->message ? std::optional(L10n::show(*state->message)) : std::nullopt);
        m_listLayout->addWidget(m_empty);
        m_groups.clear();
        return;
    }
    m_list = new QWidget;
    auto* blocks = new QVBoxLayout(m_list);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(0);
    m_listLayout->addWidget(m_list);
    m_groups = HistoryFilter::dayGroups(m_shown, QTimeZone::systemTimeZone());
    m_builtGroups = 0;
    // Enough blocks for the first screen; the rest as they scroll into view.
    buildUntil(int(Portal::Metrics::pageMaxWidth));
}

void HistoryPortalPage::buildUntil(int bottom)
{
    // Adding blocks changes the scroll range, which may ask again from inside.
    if (!m_list || m_building)
        return;
    m_building = true;
    int built = 0;
    while (m_builtGroups < m_groups.size()) {
        const int reached = m_list->y() + m_list->sizeHint().height();
        if (reached > bottom && built > 0)
            break;
        appendNextBlock();
        ++built;
    }
    m_building = false;
}

void HistoryPortalPage::appendNextBlock()
{
    using namespace Portal;
    const HistoryDayGroup& group = m_groups.at(m_builtGroups++);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QString locale = localeName();
    auto* blocks = static_cast<QVBoxLayout*>(m_list->layout());

    const auto* headingPadding = Model::Metrics::dayHeadingPadding;
    auto* heading
        = new PortalText(Model::dayTitle(Model::dayLabel(group.day, m_context.currentTime(), zone), locale, zone),
                         HubFont::make(Model::Metrics::dayHeadingFont, QFont::Medium), color(Tokens::ink3));
    heading->setObjectName(u"history-day"_s);
    heading->setProperty("day", group.day);
    heading->setLineLimit(1);
    heading->setContentsMargins(int(headingPadding[1]), int(headingPadding[0]), int(headingPadding[3]),
                                int(headingPadding[2]));
    blocks->addWidget(heading);

    auto* block = new Block(Tokens::card, Model::Metrics::blockRadius, true);
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const bool refused = m_context.history && Model::writesRefused(m_context.history->persistenceError());
    Clock& clock = m_context.liveOrTestClock();
    for (qsizetype index = 0; index < group.items.size(); ++index) {
        const HistoryItem& item = group.items.at(index);
        HistoryPortalRow::Options options;
        options.query = m_appliedQuery;
        options.isFirst = index == 0;
        options.time = Model::timeText(item.date, locale, zone);
        options.expanded = m_rows.expanded.contains(item.id);
        options.showingOriginal = m_rows.showingOriginal.contains(item.id);
        options.revealActions = m_revealing.contains(item.id);
        options.writesRefused = refused;
        const QString id = item.id;
        auto actions = m_rows.actions(
            id, this, m_context, [this] { rebuildList(); }, [this, id] { remove(id); });
        rows->addWidget(new HistoryPortalRow(item, options, std::move(actions), clock));
    }
    blocks->addWidget(block);
}

void HistoryPortalPage::remove(const QString& id)
{
    if (!m_context.history)
        return;
    auto undo = Model::deleteWithUndo(id, *m_context.history);
    if (!undo)
        return;
    m_rows.forget(id);
    m_revealing.remove(id);
    if (auto show = PortalEnvironment::of(this).showToast)
        show(PortalToastMessage(undo->text, {}, undo->actionTitle, false, undo->undo));
}

void HistoryPortalPage::clearConfirmed()
{
    if (m_context.history && Model::clearIfWritable(*m_context.history)) {
        m_rows.clear();
    }
}

void HistoryPortalPage::openTitleMenu()
{
    const qsizetype count = m_context.history ? m_context.history->items().size() : 0;
    const bool refused = m_context.history && Model::writesRefused(m_context.history->persistenceError());
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Model::MenuEntry& entry : Model::titleMenu(count, refused)) {
        if (entry.kind == Model::MenuEntry::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(L10n::show(entry.title()));
        action->setEnabled(entry.isEnabled());
        const auto kind = entry.kind;
        connect(action, &QAction::triggered, this, [this, kind] {
            if (kind == Model::MenuEntry::Kind::historySettings && m_context.ui) {
                m_context.ui->openSettings(SettingsSection::privacy, std::nullopt);
            } else if (kind == Model::MenuEntry::Kind::clearHistory) {
                auto* box = new QMessageBox(QMessageBox::Warning, L10n::show(Model::Text::clearTitle),
                                            L10n::show(Model::Text::clearMessage), QMessageBox::NoButton, this);
                box->setObjectName(u"history-clear-alert"_s);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::WindowModal);
                QPushButton* keep = box->addButton(L10n::show(Model::Text::keepHistory), QMessageBox::RejectRole);
                QPushButton* clear
                    = box->addButton(L10n::show(Model::Text::clearHistory), QMessageBox::DestructiveRole);
                box->setDefaultButton(keep);
                connect(clear, &QAbstractButton::clicked, this, &HistoryPortalPage::clearConfirmed);
                box->open();
            }
        });
    }
    auto* anchor = findChild<QWidget*>(u"history-more"_s);
    menu->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height() + 4)) : QCursor::pos());
}

void HistoryPortalPage::scheduleDayRefresh()
{
    // Today and yesterday roll over without any other trigger.
    QPointer<HistoryPortalPage> self(this);
    m_dayRefresh = m_context.liveOrTestClock().schedule(30s, [self] {
        if (!self)
            return;
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (auto* heading : self->findChildren<PortalText*>(u"history-day"_s)) {
            const QDateTime day = heading->property("day").toDateTime();
            heading->setText(
                Model::dayTitle(Model::dayLabel(day, self->m_context.currentTime(), zone), localeName(), zone));
        }
        self->scheduleDayRefresh();
    });
}

void HistoryPortalPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followScrolling();
}

void HistoryPortalPage::followScrolling()
{
    if (m_following)
        return;
    // The page has no scroll view of its own: it follows the window's.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            m_following = true;
            QPointer<QScrollArea> scroll(area);
            const auto grow = [this, scroll] {
                if (scroll)
                    buildUntil(mapFrom(scroll->widget(), QPoint(0, scroll->verticalScrollBar()->value())).y()
                               + 2 * scroll->viewport()->height());
            };
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, grow);
            connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, grow);
            grow();
            return;
        }
    }
}
