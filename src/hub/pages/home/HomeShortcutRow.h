#pragma once
// One row of the home page's shortcut card: a label and its key caps.
#include <QString>
#include <QStringList>
#include <optional>

struct HomeShortcutRow {
    QString label;
    QStringList keys;
    std::optional<QString> caption;
    bool operator==(const HomeShortcutRow&) const = default;
};
