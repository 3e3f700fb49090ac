#pragma once
// A floating surface of the main window (the settings dialog, a sheet): a
// rounded card with a thin ring and a soft shadow, holding one content widget
// that fills it.
#include <QPointer>
#include <QWidget>

class PortalPopSurface final : public QWidget {
public:
    explicit PortalPopSurface(double radius, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_radius;
    QPointer<QWidget> m_content;
};
