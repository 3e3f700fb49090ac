#pragma once
// What assistive technologies see of a dictionary chip: one container whose
// buttons stay reachable, carrying one named action per enabled entry of the
// chip's menu, in menu order, so a screen reader user can edit, remove or
// stop learning an entry without opening the menu.
#include <QAccessibleWidget>

class DictionaryChipView;

class DictionaryChipAccessible final : public QAccessibleWidget {
public:
    explicit DictionaryChipAccessible(DictionaryChipView* chip);

    // Makes Qt's accessibility use this interface for every chip; once per
    // process.
    static void install();

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    DictionaryChipView* chip() const;
};
