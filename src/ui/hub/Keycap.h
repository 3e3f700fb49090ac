#pragma once
// A key cap of the older page design: the key's label, drawn exactly as given,
// on a raised plate with a hard shadow under it. Assistive technologies hear
// the label followed by "key".
#include <QWidget>

class Keycap final : public QWidget {
public:
    explicit Keycap(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
