#include "ui/hub/HubCardTitle.h"

#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QFontMetricsF>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int lineGap = 2;

}

HubCardTitle::HubCardTitle(const QString& text, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(new PortalText(L10n::show(text), HubFont::make(SharedProduct::Metrics::bodySize, QFont::DemiBold),
                             Hub::ink()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(lineGap);
    column->addWidget(m_title);
    if (subtitle) {
        const QFont font = HubFont::make(SharedProduct::Metrics::helperSize);
        m_subtitle = new PortalText(L10n::show(*subtitle), font, Hub::helper());
        // An empty subtitle keeps its (empty) line.
        m_subtitle->setMinimumHeight(qCeil(QFontMetricsF(font).height()));
        column->addWidget(m_subtitle);
    }
}
