#pragma once
// The shortcut picker's capture field: a rounded well that shows the
// recorded combination, or the prompt, and while it holds the keyboard reads
// every key the window delivers (its native scan code and key symbol) as the
// product's key events for whoever records. Nothing pressed here reaches a
// window shortcut or another control; Tab without Control, Alt or Super
// still moves the keyboard on, as the recorder decides.
#include "platform/KeyReader.h"
#include "trigger/ShortcutPickerModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QKeyEvent;

class ShortcutCaptureField final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldHeight = 52;

    explicit ShortcutCaptureField(QWidget* parent = nullptr);
    ~ShortcutCaptureField() override;

    // The text drawn in the well (shown as given).
    void setText(const QString& text);
    QString text() const { return m_text; }
    // What assistive technologies read as the field's value: the recorded
    // combination's name, or nothing.
    void setValue(const QString& value);
    QString value() const { return m_value; }

    // One key event of this field in the product's terms; what the field
    // does with it is the recorder's answer.
    std::function<ShortcutPickerModel::FieldKey(const KeyboardEvent&)> onKey;
    // The field lost the keyboard: a half-pressed combination is forgotten.
    std::function<void()> onFocusLost;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void read(const QKeyEvent& key);

    QString m_text;
    QString m_value;
    // Made on the first key: it needs the session's keyboard.
    std::unique_ptr<KeyReader> m_reader;
};
