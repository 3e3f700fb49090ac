#include "hub/rail/RailStatusCard.h"

#include "hub/rail/RailStatusDot.h"
#include "product/L10n.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A flat button whose label is the widgets laid out inside it.
class StatusButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override { }
};

}

RailStatusCard::RailStatusCard(QWidget* parent)
    : QWidget(parent)
    , m_status(new StatusButton(this))
    , m_dot(new RailStatusDot)
    , m_title(new PortalText(QString(), HubFont::make(13, QFont::DemiBold), Portal::color(Portal::Tokens::ink1)))
    , m_sub(new PortalText(QString(), HubFont::make(12), Portal::color(Portal::Tokens::ink3)))
    , m_fix(new PortalPill(u"Fix"_s, PortalPill::Kind::soft, PortalControlSize::small, true))
    , m_restart(new PortalPill(u"Restart to update"_s, PortalPill::Kind::green, PortalControlSize::small, true))
{
    setObjectName(u"rail-status-card"_s);
    m_status->setObjectName(u"rail-status"_s);
    m_status->setCursor(Qt::PointingHandCursor);
    m_status->setFocusPolicy(Qt::StrongFocus);
    m_fix->setObjectName(u"rail-status-fix"_s);
    m_restart->setObjectName(u"rail-restart-to-update"_s);
    m_restart->setGlyph(u"arrow-clockwise"_s);
    for (QWidget* text : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_sub)})
        text->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* label = new QVBoxLayout(m_status);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);
    label->addLayout(titleRow);
    label->addWidget(m_sub);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(m_status);
    column->addWidget(m_fix);
    column->addWidget(m_restart);

    connect(m_status, &QAbstractButton::clicked, this, [this] {
        if (onTitle)
            onTitle();
    });
    connect(m_fix, &QAbstractButton::clicked, this, [this] {
        if (onFix && m_model.fix)
            onFix(*m_model.fix);
    });
    connect(m_restart, &QAbstractButton::clicked, this, [this] {
        if (onRestart)
            onRestart();
    });
    setModel(m_model);
}

void RailStatusCard::setModel(const RailStatusModel& model)
{
    m_model = model;
    const QString title = L10n::show(model.title);
    m_title->setText(title);
    const auto sub = model.subLine();
    m_sub->setText(sub.value_or(QString()));
    m_sub->setLineLimit(model.subLineLimit.value_or(0));
    m_sub->setVisible(sub.has_value());
    m_status->setAccessibleName(L10n::show(u"Status: "_s) + title);
    m_status->setAccessibleDescription(sub.value_or(QString()));
    m_dot->setLook(
        Portal::color(model.dot == RailStatusModel::Dot::warn ? Portal::Tokens::warnDot : Portal::Tokens::ok),
        model.pulses);
    m_fix->setVisible(model.fix.has_value());
    m_restart->setVisible(model.showsRestart);
    m_restart->setEnabled(model.restartEnabled);
    m_restart->setToolTip(L10n::show(model.restartHelp));
}

void RailStatusCard::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, Radius::statusCard, Radius::statusCard);
    painter.fillPath(shape, color(Tokens::card).resolve(this));
    painter.setPen(QPen(color(Tokens::cardEdge).resolve(this), 1));
    painter.drawPath(shape);
}
