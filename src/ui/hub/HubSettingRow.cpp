#include "ui/hub/HubSettingRow.h"

#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int lineGap = 2;
constexpr int leastRoom = 12;

}

HubSettingRow::HubSettingRow(const QString& title, const std::optional<QString>& help, QWidget* control,
                             QWidget* parent)
    : QWidget(parent)
    , m_title(new PortalText(L10n::show(title), HubFont::make(SharedProduct::Metrics::bodySize), Hub::body()))
    , m_control(control)
{
    using namespace SharedProduct::Metrics;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, int(settingVertical), 0, int(settingVertical));
    row->setSpacing(int(settingControlGap));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(lineGap);
    texts->addWidget(m_title);
    if (help) {
        m_help = new PortalText(L10n::show(*help), HubFont::make(helperSize), Hub::helper());
        texts->addWidget(m_help);
    }
    row->addLayout(texts, 1);
    // The room between the texts and the control never shrinks below this
    // (plus the row's spacing on both sides of it): the help wraps instead.
    row->addSpacing(leastRoom);
    row->addWidget(control, 0, Qt::AlignVCenter);
    control->setAccessibleName(L10n::show(title));
}
