#pragma once
// The pill button of the main window and the settings: a capsule with a
// title (and an optional glyph), in four colour schemes. Hover and press fade
// its fill and wash in; a full-width pill stretches and wraps its title to at
// most three lines.
#include "ui/controls/PortalControlSize.h"

#include <QAbstractButton>
#include <QString>

class PortalHoverState;

class PortalPill : public QAbstractButton {
public:
    enum class Kind { green, soft, ghost, danger };

    static constexpr int fullWidthLineLimit = 3;

    // `title` is an English source text, shown in the interface language.
    PortalPill(const QString& title, Kind kind = Kind::soft, PortalControlSize size = PortalControlSize::regular,
               bool fullWidth = false, QWidget* parent = nullptr);

    // A glyph before the title (a PortalGlyph name), tinted like the title.
    void setGlyph(const QString& glyph);

    Kind kind() const { return m_kind; }
    double pillHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_fullWidth; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QFont titleFont() const;
    double horizontalPadding() const;
    double glyphRoom() const;
    QRectF textRect(double width) const;
    int textFlags() const;

    Kind m_kind;
    PortalControlSize m_size;
    bool m_fullWidth;
    QString m_glyph;
    PortalHoverState* m_hover;
};
