#include "hub/rail/RailBrandIcon.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString iconPath = QStringLiteral(":/ui/AppIcon.svg");

}

bool RailBrandIcon::available()
{
    return QFile::exists(iconPath);
}

RailBrandIcon::RailBrandIcon(int side, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setAccessibleName({});
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RailBrandIcon::paintEvent(QPaintEvent*)
{
    // Parsed once for every rail of the process.
    static QSvgRenderer renderer(iconPath);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(rect()));
}
