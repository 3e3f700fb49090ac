#pragma once
// A key's name on a small rounded plate (onboarding shows the trigger key
// with it), drawn exactly as given whatever the interface language.
#include <QWidget>

class HubKeyBadge : public QWidget {
public:
    explicit HubKeyBadge(const QString& verbatim, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
