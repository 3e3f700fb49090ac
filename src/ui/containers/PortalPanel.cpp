#include "ui/containers/PortalPanel.h"

#include "ui/containers/PortalDotGrid.h"
#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

PortalPanel::PortalPanel(QWidget* parent)
    : PortalPanel(Options{}, parent)
{
}

PortalPanel::PortalPanel(const Options& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_content(new QVBoxLayout(this))
{
    m_content->setContentsMargins(options.padding);
    m_content->setSpacing(options.spacing);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PortalPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_options.radius, m_options.radius);
    painter.fillPath(shape, Portal::color(Portal::Tokens::fillThin).resolve(this));
    if (m_options.dotGrid) {
        painter.setClipPath(shape);
        PortalDotGrid::paint(painter, size(), Portal::color(Portal::Tokens::dot).resolve(this));
    }
}
