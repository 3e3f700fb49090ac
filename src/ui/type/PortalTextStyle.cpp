#include "ui/type/PortalTextStyle.h"

#include "core/l10n/MessageResolver.h"
#include "product/L10n.h"
#include "ui/type/DisplayFont.h"
#include "ui/type/HubFont.h"

#include <QFontMetricsF>
#include <QLocale>

#include <cmath>

namespace Portal {

using Style = TextStyle;

const Style Style::homeTitle = make(44, 52, QFont::DemiBold, -0.032);
const Style Style::pageTitle = make(34, 40, QFont::DemiBold, -0.026);
const Style Style::sectionTitle = make(22, 28, QFont::DemiBold, -0.016);
const Style Style::bigKeyCap = make(23, 23, QFont::DemiBold, -0.01);
const Style Style::insightsHeading = make(20, 24, QFont::DemiBold, -0.012);
const Style Style::statValue = make(26, 30, QFont::DemiBold, -0.022);
const Style Style::miniValue = make(24, 28, QFont::DemiBold, -0.022);
const Style Style::learnValue = make(22, 26, QFont::DemiBold, -0.022);
const Style Style::sectionHead = make(16, 20, QFont::DemiBold, -0.01);
const Style Style::sheetTitle = make(17, 22, QFont::DemiBold, -0.01);
const Style Style::emptyTitle = make(17, 22, QFont::DemiBold, -0.01);
const Style Style::brand = make(15, 20, QFont::DemiBold, -0.012);
const Style Style::lead = make(15, 20);
const Style Style::body = make(14, 20);
const Style Style::chip = make(14, 20);
const Style Style::rowText = make(14, 21);
const Style Style::rowTitle = make(14, 21, QFont::Medium);
const Style Style::settingTitle = make(14, 20, QFont::Medium);
const Style Style::navLabel = make(14, 20, QFont::Medium);
const Style Style::bannerTitle = make(14, 19, QFont::DemiBold);
const Style Style::link = make(13.5, 18, QFont::Medium);
const Style Style::quietLink = make(12.5, 16);
const Style Style::secondary = make(13, 18);
const Style Style::banner = make(13, 19);
const Style Style::caption = make(12, 16);

bool TextStyle::usesDisplay() const
{
    return size >= DisplayFont::minimumSize;
}

QFont TextStyle::font() const
{
    // The display cut has its own weight; the style's is not passed on.
    QFont font = usesDisplay() ? DisplayFont::make(size) : HubFont::make(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking());
    return font;
}

double TextStyle::lineSpacing() const
{
    return std::max(0.0, lineHeight - naturalLineHeight(size));
}

double naturalLineHeight(double size)
{
    const QFontMetricsF metrics(HubFont::make(size, QFont::Normal));
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

QString formatCount(qint64 count)
{
    const QString text = QLocale(L10n::resolver()->language()).toString(count);
    return text.isEmpty() ? QString::number(count) : text;
}

}
