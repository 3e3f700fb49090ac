#include "ui/hub/HubPageHeader.h"

#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QVBoxLayout>

namespace {

constexpr double titleTracking = -0.4;

QFont titleFont()
{
    QFont font = HubFont::make(SharedProduct::Metrics::headerSize, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, titleTracking);
    return font;
}

}

HubPageHeader::HubPageHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(new PortalText(L10n::show(title), titleFont(), Hub::ink()))
    , m_subtitle(new PortalText(L10n::show(subtitle), HubFont::make(SharedProduct::Metrics::bodySize), Hub::helper()))
{
    using namespace SharedProduct::Metrics;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, int(headerBottom));
    column->setSpacing(int(headerGap));
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
}
