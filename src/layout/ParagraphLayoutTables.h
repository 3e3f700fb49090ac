#pragma once
// The word lists of the paragraph rules, in one place.
#include <QSet>
#include <QString>
#include <QStringList>

namespace ParagraphLayoutTables {
const QStringList& discourseMarkers();
const QSet<QString>& andMarkers();
const QStringList& requestMarkers();
const QStringList& requestConnectors();
const QSet<QString>& abbreviations();
}
