#pragma once
// The chips of the settings (dictation languages, translation favourites,
// the about page's buttons): children at their ideal sizes in lines, left to
// right, top-aligned, a new line when the next child would pass the right
// edge. A child wider than the width keeps its size on a line of its own and
// overflows; nothing shrinks. It is the pages' wrapping layout in its
// `ideal` mode, so the two wrap by one rule.
#include "ui/layout/PortalFlowLayout.h"

class SettingsFlowLayout : public PortalFlowLayout {
public:
    static Arrangement arrange(const QList<QSizeF>& sizes, std::optional<double> width, double spacing = 6,
                               double lineSpacing = 6)
    {
        return PortalFlowLayout::arrange(sizes, width, spacing, lineSpacing, Mode::ideal);
    }

    explicit SettingsFlowLayout(QWidget* parent = nullptr, double spacing = 6, double lineSpacing = 6)
        : PortalFlowLayout(parent, spacing, lineSpacing, Mode::ideal)
    {
    }
};
