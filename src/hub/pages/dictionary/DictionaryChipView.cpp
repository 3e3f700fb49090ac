#include "hub/pages/dictionary/DictionaryChipView.h"

#include "hub/pages/dictionary/DictionaryChipAccessible.h"
#include "hub/pages/dictionary/DictionaryChipMeasure.h"
#include "hub/pages/dictionary/DictionaryGlyph.h"
#include "hub/pages/dictionary/DictionaryMenuEntry.h"
#include "hub/pages/dictionary/DictionaryPageLogic.h"
#include "product/L10n.h"
#include "ui/animation/ClockTween.h"
#include "ui/controls/HighlightedText.h"
#include "ui/controls/IconButton.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextStyle.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

using namespace Qt::StringLiterals;
using Chip = DictionaryGridModel::Chip;

namespace {

struct IconStyle {
    DictionaryGlyph::Kind glyph;
    Portal::Token ink;
    Portal::Token fill;
};

IconStyle iconStyle(Chip::Kind kind)
{
    using namespace Portal::Tokens;
    switch (kind) {
    case Chip::Kind::learned:
        return {DictionaryGlyph::Kind::sparkle, mint, mintSoft};
    case Chip::Kind::edited:
    case Chip::Kind::manual:
        return {DictionaryGlyph::Kind::pen, ink3, fillTough};
    case Chip::Kind::rule:
        return {DictionaryGlyph::Kind::arrow, greenText, greenSoft};
    }
    return {DictionaryGlyph::Kind::pen, ink3, fillTough};
}

QFont labelFont()
{
    return Portal::TextStyle::chip.font();
}

QPainterPath chipShape(const QRectF& rect)
{
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), Portal::Radius::chip, Portal::Radius::chip);
    return shape;
}

}

DictionaryChipView::~DictionaryChipView() = default;

DictionaryChipView::DictionaryChipView(Chip chip, Options options, std::function<void()> onEdit,
                                       std::function<void(DictionaryGridModel::MenuAction)> onMenu, QWidget* parent)
    : QWidget(parent)
    , m_chip(std::move(chip))
    , m_options(std::move(options))
    , m_onEdit(std::move(onEdit))
    , m_onMenu(std::move(onMenu))
    , m_edit(new IconButton(u"pencil"_s, DictionaryPageLogic::editLabel(m_chip), DictionaryPageLogic::edit,
                            PortalControlSize::small))
    , m_more(new IconButton(u"more-dots"_s, DictionaryPageLogic::moreLabel(m_chip), DictionaryPageLogic::moreActions,
                            PortalControlSize::small))
    , m_actions(new QWidget(this))
{
    // Before anything makes the chip's accessible interface.
    DictionaryChipAccessible::install();
    setObjectName(u"chip-"_s + m_chip.id);
    setAccessibleName(DictionaryPageLogic::displayText(m_chip));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setObjectName(u"dictionary-chip-edit"_s);
    m_more->setObjectName(u"dictionary-chip-more"_s);
    m_edit->setEnabled(m_options.changeable);
    // The tile's tooltip names the kind; the label's the whole text when cut.
    setToolTip(L10n::show(DictionaryPageLogic::iconTooltip(m_chip, L10n::interfaceLanguage())));
    PortalProbeTag::attach(m_actions, u"chip-actions-"_s + m_chip.id,
                           u"chip-actions"_s, u"chip-"_s + m_chip.id);
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(2);
    row->addWidget(m_edit);
    row->addWidget(m_more);
    for (QWidget* button : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_more)})
        button->installEventFilter(this);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        if (m_onEdit)
            m_onEdit();
    });
    connect(m_more, &QAbstractButton::clicked, this, &DictionaryChipView::showMenu);
    refreshReveal();
}

std::vector<DictionaryChipView::NamedAction> DictionaryChipView::namedActions() const
{
    std::vector<NamedAction> actions;
    for (const DictionaryGridModel::MenuItem& item : m_options.menuItems) {
        if (item.enabled)
            actions.push_back({L10n::show(item.title), item.action});
    }
    return actions;
}

void DictionaryChipView::runMenuAction(DictionaryGridModel::MenuAction action)
{
    if (m_onMenu)
        m_onMenu(action);
}

bool DictionaryChipView::actionsRevealed() const
{
    return m_hovering || m_options.revealActions || m_edit->hasFocus() || m_more->hasFocus();
}

void DictionaryChipView::showMenu()
{
    std::vector<std::optional<DictionaryMenuEntry>> entries;
    for (const DictionaryGridModel::MenuItem& item : m_options.menuItems) {
        const DictionaryGridModel::MenuAction action = item.action;
        auto run = m_onMenu;
        entries.push_back(DictionaryMenuEntry{.title = item.title,
                                              .glyph = DictionaryPageLogic::symbol(action),
                                              .destructive = item.destructive,
                                              .enabled = item.enabled,
                                              .action = [run, action] {
                                                  if (run)
                                                      run(action);
                                              }});
    }
    DictionaryMenuEntry::popUp(entries, m_more);
}

QSize DictionaryChipView::sizeHint() const
{
    const double width = 2 * Portal::Metrics::chipPadding + Portal::Metrics::chipIconTile + Portal::Metrics::chipGap
        + DictionaryChipMeasure::width(DictionaryPageLogic::displayText(m_chip)) + Portal::Metrics::chipActionsReserve;
    return {int(std::ceil(width)), int(Portal::Metrics::chipMinHeight)};
}

QSize DictionaryChipView::minimumSizeHint() const
{
    return {int(2 * Portal::Metrics::chipPadding + Portal::Metrics::chipIconTile), int(Portal::Metrics::chipMinHeight)};
}

QRectF DictionaryChipView::labelRect() const
{
    using namespace Portal::Metrics;
    const double left = chipPadding + chipIconTile + chipGap;
    const double reserve = actionsRevealed() ? chipActionsReserve : 0;
    return QRectF(left, 0, std::max(0.0, width() - left - chipPadding - reserve), height());
}

bool DictionaryChipView::isTruncated() const
{
    const double drawn = labelRect().width();
    return drawn > 0 && DictionaryChipMeasure::width(DictionaryPageLogic::displayText(m_chip)) > drawn + 0.5;
}

void DictionaryChipView::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = chipShape(QRectF(rect()));
    painter.fillPath(shape, color(Tokens::card).resolve(this));
    if (actionsRevealed())
        painter.fillPath(shape, color(Tokens::hover).resolve(this));
    painter.setPen(QPen(color(Tokens::line).resolve(this), 1));
    painter.drawPath(shape);

    const IconStyle style = iconStyle(m_chip.kind);
    const double tile = Metrics::chipIconTile;
    const QRectF tileRect(Metrics::chipPadding, (height() - tile) / 2, tile, tile);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tileRect, Radius::chipIconTile, Radius::chipIconTile);
    painter.fillPath(tileShape, color(style.fill).resolve(this));
    const double glyph = 13;
    DictionaryGlyph::paint(painter, style.glyph,
                           QRectF(tileRect.center().x() - glyph / 2, tileRect.center().y() - glyph / 2, glyph, glyph),
                           color(style.ink).resolve(this));

    // The label: a rule's spoken form, the arrow and the written form in
    // three inks; the entry's own runs with the search matches marked.
    struct Run {
        QString text;
        Token ink;
        bool fromEntry;
    };
    std::vector<Run> runs;
    if (m_chip.kind == Chip::Kind::rule && m_chip.spoken) {
        runs = {{*m_chip.spoken, Tokens::ink3, true}, {u" \u2192 "_s, Tokens::ink4, false},
                {m_chip.text, Tokens::ink1, true}};
    } else {
        runs = {{m_chip.text, Tokens::ink1, true}};
    }
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QRectF area = labelRect();
    const double ellipsis = metrics.horizontalAdvance(u"\u2026"_s);
    const bool cut = isTruncated();
    const double limit = area.right() - (cut ? ellipsis : 0);
    const double baseline = area.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    double x = area.left();
    painter.save();
    painter.setClipRect(area);
    for (const Run& run : runs) {
        QString text = run.text;
        const double runWidth = metrics.horizontalAdvance(text);
        if (x + runWidth > limit) {
            qsizetype fits = text.size();
            while (fits > 0 && x + metrics.horizontalAdvance(text.left(fits)) > limit)
                --fits;
            text = text.left(fits);
        }
        if (run.fromEntry) {
            for (const PortalText::Range& range : HighlightedText::ranges(run.text, m_options.query)) {
                if (range.start >= text.size())
                    continue;
                const double from = x + metrics.horizontalAdvance(text.left(range.start));
                const double to = x + metrics.horizontalAdvance(text.left(std::min<int>(range.start + range.length, int(text.size()))));
                painter.fillRect(QRectF(from, baseline - metrics.ascent(), to - from, metrics.height()),
                                 color(Tokens::highlight).resolve(this));
            }
        }
        painter.setPen(color(run.ink).resolve(this));
        painter.drawText(QPointF(x, baseline), text);
        x += metrics.horizontalAdvance(text);
        if (text.size() < run.text.size()) {
            painter.setPen(color(Tokens::ink1).resolve(this));
            painter.drawText(QPointF(x, baseline), u"\u2026"_s);
            break;
        }
    }
    painter.restore();

    if (m_flashOpacity > 0) {
        painter.setOpacity(m_flashOpacity);
        painter.setPen(QPen(color(Tokens::focusRing).resolve(this), Metrics::focusRingWidth));
        painter.drawPath(chipShape(QRectF(rect()).adjusted(1, 1, -1, -1)));
        painter.setPen(QPen(color(Tokens::greenText).resolve(this), 1.5));
        painter.drawPath(chipShape(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75)));
    }
}

void DictionaryChipView::resizeEvent(QResizeEvent*)
{
    const QSize wanted = m_actions->sizeHint();
    m_actions->setGeometry(width() - wanted.width(), (height() - wanted.height()) / 2, wanted.width(), wanted.height());
    setToolTip(isTruncated() ? DictionaryPageLogic::displayText(m_chip)
                             : L10n::show(DictionaryPageLogic::iconTooltip(m_chip, L10n::interfaceLanguage())));
}

void DictionaryChipView::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    refreshReveal();
}

void DictionaryChipView::leaveEvent(QEvent*)
{
    m_hovering = false;
    refreshReveal();
}

bool DictionaryChipView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, &DictionaryChipView::refreshReveal);
    return QWidget::eventFilter(watched, event);
}

void DictionaryChipView::refreshReveal()
{
    const bool revealed = actionsRevealed();
    // Hidden buttons keep their place in the focus chain, so Tab reveals them.
    m_actions->setAttribute(Qt::WA_TransparentForMouseEvents, !revealed);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_actions->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_actions);
        m_actions->setGraphicsEffect(effect);
    }
    effect->setOpacity(revealed ? 1.0 : 0.0);
    update();
}

void DictionaryChipView::showEvent(QShowEvent*)
{
    if (!m_flashed) {
        m_flashed = true;
        startFlash();
    }
}

void DictionaryChipView::startFlash()
{
    const PortalEnvironment environment = PortalEnvironment::of(this);
    if (!m_options.flash || !environment.animates)
        return;
    const Portal::Animation flash{QEasingCurve(QEasingCurve::Linear), Portal::Timing::chipFlash};
    ClockTween::on(m_flash, environment.animationClock()).start(flash, [this](double progress) {
        // Lit for the first 30 % of the flash, then fading out, quickly at first.
        constexpr double hold = 0.3;
        const double fading = std::max(0.0, progress - hold) / (1 - hold);
        m_flashOpacity = 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(fading);
        update();
    });
}
