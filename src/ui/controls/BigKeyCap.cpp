#include "ui/controls/BigKeyCap.h"

#include "product/L10n.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextStyle.h"

namespace {

constexpr double lift = 1;

}

BigKeyCap::BigKeyCap(const QString& verbatim, QWidget* parent)
    : KeyCap(verbatim,
             {Portal::Metrics::bigKeyCapHeight, Portal::Metrics::bigKeyCapMinWidth, Portal::Metrics::bigKeyCapPadding,
              Portal::TextStyle::bigKeyCap.font(), Portal::Radius::bigKeyCap, Portal::Metrics::bigKeyCapEdge, lift},
             parent)
{
    setAccessibleName(L10n::show(verbatim + QStringLiteral(" key")));
}
