#include "ui/controls/PillSelect.h"

#include "product/L10n.h"
#include "ui/controls/PortalMenuAnchor.h"
#include "ui/controls/PortalDisabledLook.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "ui/type/PortalTextRun.h"
#include "ui/surfaces/PortalSurface.h"
#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

using namespace Portal;

constexpr double chevronGlyph = 10;

}

QString PillSelect::Option::shownTitle() const
{
    return verbatim ? title : L10n::show(title);
}

QList<PillSelect::MenuRow> PillSelect::menuRows(const QList<Option>& options, const QVariant& selection)
{
    QList<MenuRow> rows;
    for (const Option& option : options)
        rows.append({option.shownTitle(), option.value == selection});
    return rows;
}

PillSelect::PillSelect(const QString& label, const QList<Option>& options, const QVariant& selection, bool narrow,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_options(options)
    , m_selection(selection)
    , m_narrow(narrow)
{
    setAccessibleName(L10n::show(label));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &PillSelect::popUp);
    setSelection(selection);
}

void PillSelect::setSelection(const QVariant& value)
{
    m_selection = value;
    setAccessibleDescription(shownTitle());
    updateGeometry();
    update();
}

QString PillSelect::shownTitle() const
{
    for (const Option& option : m_options) {
        if (option.value == m_selection)
            return option.shownTitle();
    }
    return {};
}

QFont PillSelect::titleFont() const
{
    return HubFont::make(Metrics::searchFont);
}

QSize PillSelect::sizeHint() const
{
    const double text = QFontMetricsF(titleFont()).horizontalAdvance(shownTitle());
    const double minimum = m_narrow ? Metrics::selectNarrowMinWidth : Metrics::selectMinWidth;
    const double width = std::max(minimum, Metrics::selectLeadingPadding + text + Metrics::selectTrailingPadding);
    return QSize(qCeil(width), qCeil(Metrics::selectHeight));
}

QPoint PillSelect::menuOrigin() const
{
    return PortalMenuAnchor::origin(*this);
}

void PillSelect::popUp()
{
    if (!isVisible())
        return;
    if (m_menu)
        m_menu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Option& option : m_options) {
        QAction* item = menu->addAction(option.shownTitle());
        item->setCheckable(true);
        item->setChecked(option.value == m_selection);
        const QVariant value = option.value;
        connect(item, &QAction::triggered, this, [this, value] {
            setSelection(value);
            emit chosen(value);
        });
    }
    m_menu = menu;
    PortalMenuAnchor::popUp(*menu, *this);
}

bool PillSelect::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        update();
        break;
    case QEvent::Leave:
        m_hovered = false;
        update();
        break;
    case QEvent::Resize:
    case QEvent::Move:
        if (const auto probes = PortalEnvironment::of(this).probes)
            probes->reportFrame(this, QStringLiteral("button-physical:label:") + m_label);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void PillSelect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(PortalDisabledLook::opacity(this));
    const QRectF shape(rect());
    const double radius = Radius::pillSelect;
    PortalSurface::paint(painter, shape, radius, color(Tokens::card).resolve(this),
                         color(m_hovered ? Tokens::ink4 : Tokens::lineStrong).resolve(this));

    painter.setFont(titleFont());
    painter.setPen(color(Tokens::ink1).resolve(this));
    const QRectF textArea(Metrics::selectLeadingPadding, 0,
                          width() - Metrics::selectLeadingPadding - Metrics::selectTrailingPadding, height());
    PortalTextRun::draw(painter, textArea, Qt::AlignLeft | Qt::AlignVCenter, titleFont(), shownTitle());

    const double frame = Metrics::selectChevron;
    const QRectF chevronFrame(width() - Metrics::selectChevronInset - frame, (height() - frame) / 2, frame, frame);
    PortalGlyph::paint(
        painter, QStringLiteral("chevron-down"),
        QRectF(chevronFrame.center() - QPointF(chevronGlyph / 2, chevronGlyph / 2), QSizeF(chevronGlyph, chevronGlyph)),
        color(Tokens::ink3).resolve(this));
    PortalFocusRing::paint(painter, this, shape, radius);
}

QMenu* PillSelect::openMenu() const
{
    return m_menu;
}
