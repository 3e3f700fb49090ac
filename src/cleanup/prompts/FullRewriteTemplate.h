#pragma once
// The full-rewrite system prompt is a template with ten placeholders
// ("{{STYLE}}" ...) filled per request from the cleanup context. A template
// supplied by a user is checked with `problems` before it is installed.
#include "cleanup/prompts/CleanupContext.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace FullRewriteTemplate {
// The ten names, in the order they are shown to a user.
const QStringList& placeholders();
// The override when set, else the built-in template.
QString current();
QHash<QString, QString> values(const CleanupContext& context, const QString& script);
// A line that is only a placeholder with an empty value disappears; other
// placeholders are filled; inserted values are never searched again.
QString render(const QString& templateText, const QHash<QString, QString>& values);
// Unknown names (each place), then "unmatched {{ or }}" once; empty when
// the template is acceptable.
QStringList problems(const QString& templateText);
}
