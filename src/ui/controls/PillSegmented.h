#pragma once
// The segmented control of the pages: pill-shaped segments on a tinted
// track, the one whose value is the selection drawn raised. When the row does
// not fit the width it gets, the segments wrap onto further lines (the track
// becomes a rounded rectangle) instead of being clipped.
#include "ui/controls/PortalControlSize.h"
#include "ui/tokens/DynamicColor.h"

#include <QVariant>
#include <QWidget>

#include <optional>

class QAbstractButton;

class PillSegmented : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        // What the segment selects; also its identity (unique in a control).
        QVariant value;
        // English source texts, shown in the interface language.
        QString title;
        std::optional<qint64> count = {};
        // A PortalGlyph name before the title, in `glyphColour` or the text's.
        std::optional<QString> glyph = {};
        std::optional<DynamicColor> glyphColour = {};
        std::optional<QString> accessibilityLabel = {};
    };

    // With `probePrefix`, segment i reports its frame as "<prefix>-i" in the
    // row "<prefix>-segments" of the container "<prefix>".
    PillSegmented(const QList<Segment>& segments, const QVariant& selection,
                  PortalControlSize size = PortalControlSize::regular,
                  const std::optional<QString>& probePrefix = std::nullopt, QWidget* parent = nullptr);

    // The corner radius of the track once the segments wrap.
    static double trackRadius(PortalControlSize size);
    static double segmentHeight(PortalControlSize size);

    QVariant selection() const { return m_selection; }
    // Selects `value` at once (the page changed it); a click moves the
    // selected look under the selection animation instead.
    void setSelection(const QVariant& value);
    // How far segment `index` shows the selected look: 0 not at all, 1 fully.
    double raised(int index) const;
    QList<QAbstractButton*> segmentButtons() const { return m_buttons; }
    // Whether the segments take more than one line at the current width.
    bool wraps() const;

signals:
    // The user chose a segment (also the one already selected).
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void select(const QVariant& value, bool animated);

    QVariant m_selection;
    PortalControlSize m_size;
    QList<Segment> m_segments;
    QList<QAbstractButton*> m_buttons;
};
