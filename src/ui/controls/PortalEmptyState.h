#pragma once
// What a list shows when it has nothing in it: a centred title and an
// optional message, well clear of the edges.
#include <QWidget>

#include <optional>

class PortalEmptyState : public QWidget {
public:
    // English source texts, shown in the interface language.
    explicit PortalEmptyState(const QString& title, const std::optional<QString>& message = {},
                              QWidget* parent = nullptr);
};
