#pragma once
// A text of the shared views, drawn verbatim in one face and colour of the
// design: wraps at word boundaries to the width it gets (never cut short
// unless given a line limit), sets its lines the style's line height apart,
// and can mark ranges with a background colour. Assistive technologies read
// it as static text. A selectable text lets QLabel draw it, so the selection
// shows.
#include "ui/tokens/DynamicColor.h"
#include "ui/type/PortalTextStyle.h"

#include <QLabel>
#include <QList>

#include <array>
#include <memory>
#include <optional>

class QTextLayout;

class PortalText : public QLabel {
public:
    struct Range {
        int start = 0;
        int length = 0;
        bool operator==(const Range&) const = default;
    };

    PortalText(const QString& text, const Portal::TextStyle& style, DynamicColor colour, QWidget* parent = nullptr);
    PortalText(const QString& text, const QFont& font, DynamicColor colour, QWidget* parent = nullptr);

    void setColour(DynamicColor colour);
    void setCentred(bool centred);
    // The widest the text may run before it wraps, whatever width it gets.
    void setMaximumTextWidth(double width);
    // At most this many lines; the rest is cut (0: no limit).
    void setLineLimit(int lines);
    void setUnderlined(bool underlined);
    void setSelectable(bool selectable);
    // Ranges of the text drawn over `colour`.
    void setHighlights(const QList<Range>& ranges, DynamicColor colour);

    // The height of the text set at `width`.
    double textHeight(double width) const;
    // The width of the text on one line, up to the maximum text width.
    double idealWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One text laid out at one width.
    struct Laid {
        QString text;
        double width = -1;
        int shape = -1;
        std::shared_ptr<QTextLayout> layout;
        double height = 0;
    };

    // The text laid out at `width`, reused while the text, the settings that
    // shape it and the width stay the same: a layout pass asks the height
    // for a width more than once, then the text is painted at one of them.
    const Laid& laidOut(double width) const;
    void reshape();
    void layOut(QTextLayout& layout, double width, bool oneLine = false) const;
    double lineHeight(double natural) const;
    double wrapWidth(double width) const;
    // The width of the text on one line, whatever the maximum.
    double naturalWidth() const;

    QFont m_font;
    double m_lineHeight = 0;
    DynamicColor m_colour;
    bool m_centred = false;
    std::optional<double> m_maximumTextWidth;
    int m_lineLimit = 0;
    bool m_selectable = false;
    QList<Range> m_highlights;
    DynamicColor m_highlightColour;
    // Counts the changes of what shapes the text; a laid-out text of an
    // older count is stale.
    int m_shape = 0;
    mutable std::array<Laid, 3> m_laid;
    mutable std::size_t m_nextLaid = 0;
    mutable std::optional<std::pair<QString, int>> m_idealFor;
    mutable double m_ideal = 0;
};
