#pragma once
// A small chip-shaped button of the older page design: an optional glyph and
// a one-line title on a rounded outline that turns green while hovered and
// fills while pressed.
#include <QAbstractButton>
#include <optional>

class PortalHoverState;

class HubChip final : public QAbstractButton {
public:
    // `title` is an English source text, shown in the interface language.
    explicit HubChip(const QString& title, std::optional<QString> glyph = std::nullopt, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    std::optional<QString> m_glyph;
    PortalHoverState* m_hover;
};
