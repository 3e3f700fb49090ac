#pragma once
// The small round button that removes a chip: a cross in a circle that
// lights up under the pointer; its tooltip is "Remove".
#include <QAbstractButton>

class SettingsChipRemoveButton : public QAbstractButton {
public:
    static constexpr int side = 18;

    // `label` is what assistive technologies call it, as given.
    explicit SettingsChipRemoveButton(const QString& label, QWidget* parent = nullptr);

    bool hovering() const { return m_hovering; }
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovering = false;
};
