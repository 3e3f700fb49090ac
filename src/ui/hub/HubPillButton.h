#pragma once
// The push button of the older page design (onboarding and its guides, the
// settings panes still drawn in that design, the learned-words card): a
// rounded rectangle in one of four colour schemes whose fill changes while it
// is pressed. No hover, no animation; a long title wraps onto a second line.
#include "ui/tokens/DynamicColor.h"

#include <QAbstractButton>
#include <optional>

class HubPillButton : public QAbstractButton {
public:
    enum class Kind { primary, secondary, ghost, danger };

    static constexpr int lineLimit = 2;

    // `title` is an English source text, shown in the interface language.
    explicit HubPillButton(const QString& title, Kind kind = Kind::primary, bool small = false,
                           QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    bool small() const { return m_small; }
    QFont titleFont() const;
    // A glyph after the title, `glyphGap` apart (a menu button's chevron);
    // the two are centred together.
    void setTrailingGlyph(const QString& glyph, double size, DynamicColor colour);
    static constexpr double glyphGap = 6;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    double padding() const;
    double minimumHeight() const;
    QRectF textBounds(double width) const;
    // What the trailing glyph and its gap take after the title.
    double trailingRoom() const;

    struct Trailing {
        QString glyph;
        double size = 0;
        DynamicColor colour;
    };

    Kind m_kind;
    bool m_small;
    std::optional<Trailing> m_trailing;
};
