#pragma once
// Names a part of a page that a seeded scroll can bring into view (the
// home page's learning card, a settings group). Naming changes nothing in the
// view's look or layout.
#include <QString>
#include <optional>

class QWidget;

namespace PortalScrollAnchor {
// Names `view` as the anchor `id`.
void attach(QWidget* view, const QString& id);
// The named view inside `content`, the first in tree order when several
// carry the same id; none when nothing does.
QWidget* find(const QWidget* content, const QString& id);
// The top of that view in `content`'s coordinates.
std::optional<double> top(const QWidget* content, const QString& id);
}
