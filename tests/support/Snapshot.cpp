#include "support/Snapshot.h"

#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QVariant>
#include <QWidget>
#include <QtMath>

#ifndef VORLENTIC_TESTS_DIR
#error "VORLENTIC_TESTS_DIR names the source folder of the tests"
#endif
#ifndef VORLENTIC_SNAPSHOT_FAILURES_DIR
#error "VORLENTIC_SNAPSHOT_FAILURES_DIR names where failed renders go"
#endif

namespace {

QString referencePath(const QString& area, const QString& name)
{
    return QStringLiteral(VORLENTIC_TESTS_DIR "/") + area + QStringLiteral("/snapshots/") + name
        + QStringLiteral(".png");
}

QString failureFolder()
{
    const QByteArray chosen = qgetenv("VORLENTIC_SNAPSHOT_OUTPUT");
    return chosen.isEmpty() ? QStringLiteral(VORLENTIC_SNAPSHOT_FAILURES_DIR) : QString::fromLocal8Bit(chosen);
}

bool recording()
{
    return qgetenv("VORLENTIC_RECORD_SNAPSHOTS") == "1";
}

// Changed pixels in red over a faded copy of the reference.
QImage diffImage(const QImage& reference, const QImage& actual, const Snapshot::Tolerance& tolerance,
                 qsizetype& changed)
{
    QImage diff(reference.size(), QImage::Format_ARGB32);
    changed = 0;
    for (int y = 0; y < reference.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            const bool differs = std::abs(qRed(a[x]) - qRed(b[x])) > tolerance.channel
                || std::abs(qGreen(a[x]) - qGreen(b[x])) > tolerance.channel
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > tolerance.channel
                || std::abs(qAlpha(a[x]) - qAlpha(b[x])) > tolerance.channel;
            if (differs) {
                ++changed;
                out[x] = qRgba(255, 0, 0, 255);
            } else {
                const int grey = 255 - (255 - qGray(a[x])) * qAlpha(a[x]) / 255 / 4;
                out[x] = qRgba(grey, grey, grey, 255);
            }
        }
    }
    return diff;
}

}

namespace Snapshot {

QImage render(QWidget& widget, Appearance appearance, double scale)
{
    const QVariant previous = widget.property("vrlAppearance");
    Appearances::setOverride(&widget, appearance);
    widget.ensurePolished();
    if (widget.layout())
        widget.layout()->activate();
    const QSize size = widget.size();
    QImage image(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
    widget.setProperty("vrlAppearance", previous);
    return image;
}

::testing::AssertionResult matches(const QImage& image, const QString& area, const QString& name, Tolerance tolerance)
{
    const QString path = referencePath(area, name);
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (recording()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!actual.save(path))
            return ::testing::AssertionFailure() << "could not write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QImage reference(path);
    if (reference.isNull())
        return ::testing::AssertionFailure()
            << "no reference image " << path.toStdString() << " (run with VORLENTIC_RECORD_SNAPSHOTS=1 to record it)";
    reference = reference.convertToFormat(QImage::Format_ARGB32);

    const QString folder = failureFolder();
    auto keepActual = [&] {
        QDir().mkpath(folder);
        actual.save(folder + u'/' + name + QStringLiteral(".actual.png"));
    };
    if (reference.size() != actual.size()) {
        keepActual();
        return ::testing::AssertionFailure()
            << name.toStdString() << ": size " << actual.width() << "x" << actual.height()
            << " differs from the reference " << reference.width() << "x" << reference.height() << "; render kept in "
            << folder.toStdString();
    }
    qsizetype changed = 0;
    const QImage diff = diffImage(reference, actual, tolerance, changed);
    const double share = double(changed) / double(qMax<qsizetype>(1, qsizetype(actual.width()) * actual.height()));
    if (share <= tolerance.changedShare)
        return ::testing::AssertionSuccess();
    keepActual();
    diff.save(folder + u'/' + name + QStringLiteral(".diff.png"));
    return ::testing::AssertionFailure() << name.toStdString() << ": " << changed << " pixels differ (" << share * 100
                                         << "%); render and diff image in " << folder.toStdString();
}

}
