#pragma once
// The 25 named text styles of the main window, its pages, sheets, the settings
// and the meeting windows: size, line height, weight and tracking. Titles
// from 28 logical pixels use the display cut, everything else the interface
// face of the style's weight.
#include <QFont>
#include <QString>

namespace Portal {

struct TextStyle {
    double size = 0;
    double lineHeight = 0;
    QFont::Weight weight = QFont::Normal;
    double trackingEm = 0;

    // A style without a line height sets lines as high as its size.
    static constexpr TextStyle make(double size, double line = -1, QFont::Weight weight = QFont::Normal,
                                    double tracking = 0)
    {
        return {size, line < 0 ? size : line, weight, tracking};
    }

    bool operator==(const TextStyle&) const = default;

    bool usesDisplay() const;
    // The font with the style's tracking applied.
    QFont font() const;
    // Tracking in logical pixels: size × trackingEm.
    double tracking() const { return size * trackingEm; }
    // What the style adds between lines beyond the face's own line height;
    // never negative.
    double lineSpacing() const;

    static const TextStyle homeTitle;
    static const TextStyle pageTitle;
    static const TextStyle sectionTitle;
    static const TextStyle bigKeyCap;
    static const TextStyle insightsHeading;
    static const TextStyle statValue;
    static const TextStyle miniValue;
    static const TextStyle learnValue;
    static const TextStyle sectionHead;
    static const TextStyle sheetTitle;
    static const TextStyle emptyTitle;
    static const TextStyle brand;
    static const TextStyle lead;
    static const TextStyle body;
    static const TextStyle chip;
    static const TextStyle rowText;
    static const TextStyle rowTitle;
    static const TextStyle settingTitle;
    static const TextStyle navLabel;
    static const TextStyle bannerTitle;
    static const TextStyle link;
    static const TextStyle quietLink;
    static const TextStyle secondary;
    static const TextStyle banner;
    static const TextStyle caption;
};

// The line height the interface face gives by itself at `size` (ascent,
// descent and leading of the regular face), up to the next whole pixel.
double naturalLineHeight(double size);

// A count with the grouping of the interface language ("1,234" in English).
QString formatCount(qint64 count);

}
