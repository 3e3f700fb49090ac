#pragma once
// The explanation of the time-saved estimate: its English texts, the
// popover's width and the line about dictations left out of the estimate.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace InsightsMethodology {

QString title();
QString close();
QString intro();
// Two lines; the minus signs are U+2212.
const QStringList& formula();
QString comparison();
QString counting();
QString scope();
inline constexpr double width = 370;

// Nothing below 1; else how many dictations of the period have no usable
// timing ("1,234 dictations in this period have no usable timing. ...").
std::optional<QString> excludedLine(qint64 count, const QLocale& locale);

}
