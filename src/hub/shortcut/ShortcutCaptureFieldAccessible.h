#pragma once
// What assistive technologies see of the shortcut capture field: a text
// field named by the prompt ("Press your shortcut", in the interface
// language) whose value is the recorded combination.
#include <QAccessibleWidget>

class ShortcutCaptureField;

class ShortcutCaptureFieldAccessible final : public QAccessibleWidget {
public:
    explicit ShortcutCaptureFieldAccessible(ShortcutCaptureField* field);

    // Makes Qt's accessibility use this interface for every capture field;
    // once per process.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

private:
    ShortcutCaptureField* field() const;
};
