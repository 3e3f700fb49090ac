#pragma once
// Shows a scrolled page moved up so that a seeded anchor (or the page's end)
// sits in view: the anchor ends `margin` below the top of the visible area,
// never past the content's end and never above its start. The shift follows
// the content as it grows and as the anchor appears, so an anchor laid out
// later still moves the page. With no target the page is left alone.
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QScrollArea;

class PortalSeededScroll final : public QObject {
    Q_OBJECT
public:
    // The target that stands for the content's end.
    static inline const QString end = QStringLiteral("portal-scroll-end");

    static double shift(std::optional<double> anchorTop, double margin, double contentHeight, double viewport);
    static double endShift(double contentHeight, double viewport);

    // Seeds `area` with `target` (replacing an earlier seed); none removes it.
    static void apply(QScrollArea* area, const std::optional<QString>& target, double margin = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PortalSeededScroll(QScrollArea* area, QString target, double margin);
    void watchContent();
    void follow();

    QScrollArea* m_area;
    QString m_target;
    double m_margin;
    QPointer<QWidget> m_content;
};
