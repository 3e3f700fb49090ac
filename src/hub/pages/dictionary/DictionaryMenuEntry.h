#pragma once
// One entry of a pop-up menu of the dictionary page (a chip's actions, the
// title's "More actions"); an absent entry is a separator.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

struct DictionaryMenuEntry {
    QString title; // English, looked up when the menu is built
    std::optional<QString> glyph;
    bool destructive = false;
    bool enabled = true;
    std::function<void()> action;

    // A new menu owned by `parent`; it deletes itself once closed.
    static QMenu* menu(const std::vector<std::optional<DictionaryMenuEntry>>& entries, QWidget* parent);
    // Pops the menu up 4 points below `anchor`'s leading bottom corner;
    // nothing without an anchor in a window.
    static QMenu* popUp(const std::vector<std::optional<DictionaryMenuEntry>>& entries, QWidget* anchor);
};
