#pragma once
// The result card's measured sizes, computed from the text, the status and
// warning lines, the retry flag and the screen's available size, so that the
// whole card always fits on the screen: the preview shrinks and scrolls
// rather than the card growing off screen. One process-wide entry caches the
// last layout, since the card is rebuilt often while its text stays the same.
#include <QSizeF>
#include <QString>
#include <optional>

struct ResultCardLayout {
    double contentWidth = 1;
    double previewHeight = 1;
    bool showsScrollHint = false;
    int detailLineLimit = 4;
    int warningLineLimit = 4;
    double detailHeight = 0;
    double warningHeight = 0;
    QSizeF panelSize;

    struct Inputs {
        QString text;
        QString statusDetail;
        QString warning;
        bool canRetry = false;
        QSizeF availableSize;
        QString copyLabel;
        bool operator==(const Inputs&) const = default;
    };

    // `statusDetail` and `warning` are the English texts; they are localised here.
    static ResultCardLayout compute(const QString& text, const QString& statusDetail, const QString& warning,
                                    bool canRetry, const QSizeF& availableSize);
    static ResultCardLayout cached(const QString& text, const QString& statusDetail, const QString& warning,
                                   bool canRetry, const QSizeF& availableSize);
    static void forgetCached();
    // How many layouts were computed (not served from the cache).
    static int computations();

    // The width of the transcript's vertical scroll bar.
    static double scrollerWidth();
};
