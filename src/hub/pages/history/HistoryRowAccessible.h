#pragma once
// What assistive technologies see of a history row: one container whose
// children stay reachable, carrying the row's named actions (copy, expand or
// collapse, show or hide what was said and copy it, delete), so a screen
// reader user reaches them without hovering for the buttons.
#include <QAccessibleWidget>

class HistoryPortalRow;

class HistoryRowAccessible final : public QAccessibleWidget {
public:
    explicit HistoryRowAccessible(HistoryPortalRow* row);

    // Makes Qt's accessibility use this interface for every history row;
    // once per process.
    static void install();

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    HistoryPortalRow* row() const;
};
