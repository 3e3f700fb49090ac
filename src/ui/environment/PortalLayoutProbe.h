#pragma once
// What a view reports upward about its place after layout, for the snapshot
// and button-interaction checks: its frame, the row and container it sits in,
// and the narrowest width it may be given. In the running application nobody
// collects the reports and nothing changes on screen.
#include <QRectF>
#include <QString>

#include <optional>

struct PortalLayoutProbe {
    QString identifier;
    std::optional<QString> row;
    std::optional<QString> container;
    // In the coordinates of the window the view is in.
    QRectF frame;
    bool scrollsInContainer = false;
    std::optional<double> minWidth;

    bool operator==(const PortalLayoutProbe&) const = default;
};
