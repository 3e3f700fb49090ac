#pragma once
// The text field of the older page design (the learned-words card, the
// language picker, the provider-key fields): the platform's rounded-border
// field at the body size, never lower than 36 logical pixels.
#include <QLineEdit>

class HubField : public QLineEdit {
public:
    static constexpr int minimumHeight = 36;

    explicit HubField(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
