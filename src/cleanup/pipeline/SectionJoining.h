#pragma once
// Gluing cleaned sections back together. The model sees each section alone
// and may add or drop white space at its edges, so each seam gets exactly
// the white space the transcript had there, except where a list continues
// across the seam. Pure functions.
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace LongTextProcessing {
// `pieces` are the sections as cut from the transcript (at least as many as
// outputs); `accepted` holds the positions (from 0) of sections whose model
// output was accepted.
QString join(const QStringList& outputs, const QStringList& pieces, const QSet<int>& accepted);
// Whether section `index` (from 1) begins after a line break.
bool startsParagraph(int index, const QStringList& pieces);
bool startsBullet(const QString& text);
std::optional<int> leadingItemNumber(const QString& line);
bool continuesNumberedList(const QString& previous, const QString& next);
}
