#include "hub/pages/history/HistoryPortalRow.h"

#include "hub/pages/history/HistoryRowAccessible.h"

#include "core/time/Clock.h"
#include "history/HistoryFilter.h"
#include "history/HistoryPageModel.h"
#include "product/L10n.h"
#include "ui/controls/HighlightedText.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;
namespace Model = HistoryPageModel;

namespace {

// The "Translated to …" badge: green text on a soft green rounded tile.
class TranslationBadge final : public QWidget {
public:
    explicit TranslationBadge(const QString& text)
        : m_text(text)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFont(HubFont::make(11.5, QFont::Medium));
    }
    QSize sizeHint() const override
    {
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))) + 4 + 11
                    + 2 * int(Model::Metrics::badgePadding),
                int(Model::Metrics::badgeHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Model::Metrics::badgeRadius, Model::Metrics::badgeRadius);
        painter.fillPath(shape, color(Tokens::greenSoft).resolve(this));
        painter.setPen(color(Tokens::greenText).resolve(this));
        painter.setFont(font());
        painter.drawText(QRectF(rect()).adjusted(Model::Metrics::badgePadding + 15, 0, 0, 0),
                         Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
};

// The "What you said" block: a thin fill with a rule along its leading edge.
class OriginalBlock final : public QWidget {
public:
    OriginalBlock(const QString& raw, const QString& query)
    {
        using namespace Portal;
        setObjectName(u"history-row-what-you-said"_s);
        auto* column = new QVBoxLayout(this);
        const auto* padding = Model::Metrics::originalPadding;
        column->setContentsMargins(int(padding[1]), int(padding[0]), int(padding[3]), int(padding[2]));
        column->setSpacing(2);
        QFont heading = HubFont::make(11, QFont::DemiBold);
        heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.11);
        column->addWidget(new PortalText(L10n::show(Model::Text::whatYouSaid), heading, color(Tokens::ink3)));
        auto* text = new HighlightedText(raw, query, TextStyle::banner, color(Tokens::ink2));
        text->setSelectable(true);
        column->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = Model::Metrics::originalRadius;
        const QRectF bounds = rect();
        QPainterPath shape;
        shape.moveTo(bounds.topLeft());
        shape.lineTo(bounds.right() - r, bounds.top());
        shape.quadTo(bounds.topRight(), QPointF(bounds.right(), bounds.top() + r));
        shape.lineTo(bounds.right(), bounds.bottom() - r);
        shape.quadTo(bounds.bottomRight(), QPointF(bounds.right() - r, bounds.bottom()));
        shape.lineTo(bounds.bottomLeft());
        shape.closeSubpath();
        painter.fillPath(shape, color(Tokens::fillThin).resolve(this));
        painter.fillRect(QRectF(0, 0, Model::Metrics::originalRule, bounds.height()),
                         color(Tokens::lineStrong).resolve(this));
    }
};

}

HistoryPortalRow::HistoryPortalRow(const HistoryItem& item, const Options& options, Actions actions, Clock& clock,
                                   QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_options(options)
    , m_actions(std::move(actions))
    , m_clock(clock)
    , m_text(new HighlightedText(item.text, options.query, Portal::TextStyle::rowText,
                                 Portal::color(Portal::Tokens::ink1)))
    , m_actionsColumn(new QWidget)
    , m_copy(new IconButton(u"copy"_s, u"Copy"_s, std::nullopt, PortalControlSize::small))
    , m_more(new IconButton(u"ellipsis"_s, Model::Text::moreActions, std::nullopt, PortalControlSize::small))
{
    using namespace Portal;
    setObjectName(u"history-row"_s);
    HistoryRowAccessible::install();
    setAttribute(Qt::WA_Hover);
    const auto* padding = Model::Metrics::rowPadding;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(padding[1]), int(padding[0]), int(padding[3]), int(padding[2]));
    row->setSpacing(int(Model::Metrics::columnGap));

    auto* time = new PortalText(options.time, HubFont::make(12), color(Tokens::ink3));
    time->setLineLimit(1);
    time->setFixedWidth(int(Model::Metrics::timeColumn));
    row->addWidget(time, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    const bool expandsOnClick = options.clickExpands && !options.expanded;
    m_text->setSelectable(!expandsOnClick);
    if (expandsOnClick) {
        m_text->setCursor(Qt::PointingHandCursor);
        m_text->installEventFilter(this);
    }
    if (!options.expanded)
        m_text->setLineLimit(Model::Metrics::lineClamp);
    column->addWidget(m_text);

    const Model::Meta meta = Model::meta(item);
    const auto metaText = Model::metaText(meta);
    auto* metaLine = new QWidget;
    auto* metaRow = new QHBoxLayout(metaLine);
    metaRow->setContentsMargins(0, int(Model::Metrics::metaTop), 0, 0);
    metaRow->setSpacing(6);
    if (metaText) {
        auto* text = new PortalText(*metaText, HubFont::make(12), color(Tokens::ink3));
        text->setLineLimit(1);
        metaRow->addWidget(text);
    }
    if (meta.translation) {
        auto* badge = new TranslationBadge(L10n::show(Model::badgeText(*meta.translation)));
        metaRow->addWidget(badge);
    }
    m_expand = new PortalLink(Model::expandLabel(options.expanded), true);
    m_expand->setObjectName(u"history-row-expand"_s);
    connect(m_expand, &QAbstractButton::clicked, this, [this] {
        if (m_actions.toggleExpanded)
            m_actions.toggleExpanded();
    });
    metaRow->addWidget(m_expand);
    metaRow->addStretch(1);
    m_meta = metaLine;
    column->addWidget(metaLine);

    if (HistoryFilter::showsOriginal(item) && options.showingOriginal) {
        column->addSpacing(int(Model::Metrics::originalTop));
        column->addWidget(new OriginalBlock(item.raw, options.query));
    }
    row->addLayout(column, 1);

    auto* actionRow = new QHBoxLayout(m_actionsColumn);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(int(Model::Metrics::actionGap));
    m_copy->setObjectName(u"history-copy-"_s + item.id);
    connect(m_copy, &QAbstractButton::clicked, this, &HistoryPortalRow::copy);
    actionRow->addWidget(m_copy);
    if (HistoryFilter::showsOriginal(item)) {
        m_original = new IconButton(u"eye"_s, Model::toggleOriginalLabel(options.showingOriginal), std::nullopt,
                                    PortalControlSize::small);
        m_original->setObjectName(u"history-original-"_s + item.id);
        m_original->setOn(options.showingOriginal);
        connect(m_original, &QAbstractButton::clicked, this, [this] {
            if (m_actions.toggleOriginal)
                m_actions.toggleOriginal();
        });
        actionRow->addWidget(m_original);
    }
    m_more->setObjectName(u"history-more-"_s + item.id);
    connect(m_more, &QAbstractButton::clicked, this, [this] {
        QPointer<HistoryPortalRow> self(this);
        QMenu* menu = makeRowMenu(this);
        m_menuOpen = true;
        refreshActions();
        connect(menu, &QMenu::aboutToHide, this, [self] {
            if (self) {
                self->m_menuOpen = false;
                self->refreshActions();
            }
        });
        menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height() + 4)));
    });
    actionRow->addWidget(m_more);
    // A hidden column keeps its room, so the text never reflows on hover.
    QSizePolicy keep = m_actionsColumn->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_actionsColumn->setSizePolicy(keep);
    for (QWidget* button : m_actionsColumn->findChildren<QWidget*>())
        button->installEventFilter(this);
    row->addWidget(m_actionsColumn, 0, Qt::AlignTop);

    refreshActions();
    measure(width());
}

HistoryPortalRow::~HistoryPortalRow()
{
    m_resetCopied.cancel();
}

bool HistoryPortalRow::revealed() const
{
    const bool focused = m_actionsColumn->isAncestorOf(QApplication::focusWidget()) || m_expand->hasFocus();
    return Model::actionsVisible(m_hovering, focused, m_menuOpen, m_copied, m_options.revealActions);
}

void HistoryPortalRow::refreshActions()
{
    m_actionsColumn->setVisible(revealed());
    m_copy->setAccessibleName(L10n::show(m_copied ? Model::Text::copied : u"Copy"_s));
    m_copy->setToolTip(m_copy->accessibleName());
    m_copy->update();
}

void HistoryPortalRow::copy()
{
    if (m_actions.copyText)
        m_actions.copyText(m_item.text);
    m_copied = true;
    m_resetCopied.cancel();
    QPointer<HistoryPortalRow> self(this);
    m_resetCopied = m_clock.schedule(Portal::Timing::copiedFeedback, [self] {
        if (self) {
            self->m_copied = false;
            self->refreshActions();
        }
    });
    refreshActions();
}

void HistoryPortalRow::copyOriginal()
{
    if (m_actions.copyText)
        m_actions.copyText(m_item.raw);
    if (m_actions.toast)
        m_actions.toast(Model::Text::copied);
}

QList<HistoryPortalRow::NamedAction> HistoryPortalRow::namedActions() const
{
    // Copies of the callbacks, so an action that rebuilds the list (and so
    // deletes this row) still runs to its end.
    auto* self = const_cast<HistoryPortalRow*>(this);
    QList<NamedAction> actions{{L10n::show(u"Copy"_s), [self] { self->copy(); }}};
    if (m_truncatable || m_options.expanded)
        actions.append({L10n::show(Model::expandLabel(m_options.expanded)), m_actions.toggleExpanded});
    if (HistoryFilter::showsOriginal(m_item)) {
        actions.append({L10n::show(Model::toggleOriginalLabel(m_options.showingOriginal)), m_actions.toggleOriginal});
        actions.append({L10n::show(Model::MenuEntry{Model::MenuEntry::Kind::copyOriginal, true}.title()),
                        [self] { self->copyOriginal(); }});
    }
    if (!m_options.writesRefused)
        actions.append(
            {L10n::show(Model::MenuEntry{Model::MenuEntry::Kind::deleteItem, true}.title()), m_actions.remove});
    for (NamedAction& action : actions)
        if (!action.run)
            action.run = [] {};
    return actions;
}

QMenu* HistoryPortalRow::makeRowMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Model::MenuEntry& entry : Model::rowMenu(m_item, m_options.writesRefused)) {
        if (entry.kind == Model::MenuEntry::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(L10n::show(entry.title()));
        action->setEnabled(entry.isEnabled());
        const auto kind = entry.kind;
        const bool enabled = entry.isEnabled();
        QPointer<HistoryPortalRow> self(this);
        connect(action, &QAction::triggered, menu, [self, kind, enabled] {
            if (!self)
                return;
            if (kind == Model::MenuEntry::Kind::deleteItem && enabled && self->m_actions.remove)
                self->m_actions.remove();
            else if (kind == Model::MenuEntry::Kind::copy)
                self->copy();
            else if (kind == Model::MenuEntry::Kind::copyOriginal)
                self->copyOriginal();
        });
    }
    return menu;
}

void HistoryPortalRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Model::MenuEntry& entry : Model::contextMenu(m_item, m_options.writesRefused)) {
        if (entry.kind == Model::MenuEntry::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(L10n::show(entry.title()));
        action->setEnabled(entry.isEnabled());
        const auto kind = entry.kind;
        connect(action, &QAction::triggered, this, [this, kind] {
            if (kind == Model::MenuEntry::Kind::deleteItem && m_actions.remove)
                m_actions.remove();
            else if (kind == Model::MenuEntry::Kind::copy)
                copy();
            else if (kind == Model::MenuEntry::Kind::copyOriginal)
                copyOriginal();
        });
    }
    menu->popup(event->globalPos());
}

void HistoryPortalRow::measure(int width)
{
    // The text's full height against its three-line clamp at the column's
    // width; a text longer than the clamp gets the expand link.
    const int column = std::max(0,
                                width - int(Model::Metrics::separatorInset) - int(Model::Metrics::columnGap)
                                    - m_actionsColumn->sizeHint().width() - int(Model::Metrics::rowPadding[3]));
    bool truncatable = false;
    if (column > 0) {
        const QFontMetricsF metrics(Portal::TextStyle::rowText.font());
        const double lines
            = std::ceil(metrics.boundingRect(QRectF(0, 0, column, 1e6), Qt::TextWordWrap, m_item.text).height()
                        / metrics.lineSpacing());
        const double line = Portal::TextStyle::rowText.lineHeight;
        truncatable = Model::isTruncated(std::min(lines, double(Model::Metrics::lineClamp)) * line, lines * line);
    }
    if (truncatable == m_truncatable && m_meta->property("measured").toBool())
        return;
    m_truncatable = truncatable;
    m_meta->setProperty("measured", true);
    const Model::Meta meta = Model::meta(m_item);
    const bool showsLink = m_truncatable || m_options.expanded;
    m_expand->setVisible(showsLink);
    m_meta->setVisible(Model::metaText(meta) || meta.translation || showsLink);
}

void HistoryPortalRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    measure(event->size().width());
}

void HistoryPortalRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    refreshActions();
    update();
    QWidget::enterEvent(event);
}

void HistoryPortalRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    refreshActions();
    update();
    QWidget::leaveEvent(event);
}

bool HistoryPortalRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_actions.toggleExpanded) {
        // Expanding rebuilds the list, which deletes this row: nothing may
        // touch it afterwards.
        auto toggle = m_actions.toggleExpanded;
        toggle();
        return true;
    }
    // Keyboard focus on a hidden action reveals the whole column.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        refreshActions();
    return QWidget::eventFilter(watched, event);
}

void HistoryPortalRow::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    if (m_hovering)
        painter.fillRect(rect(), color(Tokens::hover).resolve(this));
    if (!m_options.isFirst)
        painter.fillRect(QRectF(Model::Metrics::separatorInset, 0, width() - Model::Metrics::separatorInset, 1),
                         color(Tokens::line).resolve(this));
}
