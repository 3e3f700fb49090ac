#pragma once
// The root view of every overlay pane: the bar for the six bar states, the
// small handle for idle, or the error or result card, for one model. It
// rebuilds its content once after the model publishes changes, however many
// (a result card with the same text is kept and relabelled instead, so its
// preview keeps its scroll position).
//
// With drawsChrome the view paints the bar's capsule, glow and border, the
// handle and the card shapes itself; inside the panel the panel's layers
// paint them and the view draws only what lies on top.
#include "core/time/Clock.h"

#include <QPointer>
#include <QWidget>

class OverlayModel;
struct OverlayBarLayoutAudit;
class WaveformLayerView;

class OverlayView : public QWidget {
public:
    OverlayView(OverlayModel& model, bool drawsChrome = true, OverlayBarLayoutAudit* audit = nullptr,
                Clock* clock = nullptr, QWidget* parent = nullptr);
    ~OverlayView() override;

    OverlayModel& model() const { return m_model; }
    bool drawsChrome() const { return m_drawsChrome; }
    // The visible content: the bar, the handle, a card, or null when idle without a handle.
    QWidget* content() const { return m_content; }
    // Every text the view shows right now, joined with spaces (checks read it).
    QString visibleText() const;

    // Rebuilds now when the model changed since the last build (a change
    // only marks the view; the rebuild runs once, here or on the next turn).
    void ensureBuilt();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* makeBar();
    QWidget* makeHandle();
    void releaseWaveform();
    void recordAudit();

    OverlayModel& m_model;
    bool m_drawsChrome;
    OverlayBarLayoutAudit* m_audit;
    Clock& m_clock;
    QPointer<QWidget> m_content;
    QPointer<WaveformLayerView> m_waveform;
    bool m_dirty = false;
};
