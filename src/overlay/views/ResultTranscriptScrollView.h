#pragma once
// The result card's preview: the whole text in a read-only, selectable,
// vertically scrolling text view of a fixed size. A new view gets its text
// after a short delay so the card can appear before a long text is laid out;
// at most two views are kept for reuse.
#include "core/time/Clock.h"
#include "overlay/model/OverlayStrictTimer.h"

#include <QPlainTextEdit>
#include <memory>
#include <optional>

class ResultTranscriptScrollView : public QPlainTextEdit {
public:
    static constexpr auto transcriptDelay = std::chrono::milliseconds(35);
    // The vertical scroll bar's width; it takes its own room beside the text.
    static constexpr double scrollerWidth = 10;

    explicit ResultTranscriptScrollView(Clock* clock = nullptr, QWidget* parent = nullptr);

    // A pooled view without a parent, or a new one.
    static ResultTranscriptScrollView* reusable(Clock* clock = nullptr);
    // Clears the view, cancels a pending text and offers it to the pool.
    void recycle();
    void setTranscript(const QString& text, bool deferred);
    bool hasPendingTranscript() const { return m_pending.has_value(); }
    static qsizetype poolSize();

private:
    void applyPending();

    Clock& m_clock;
    std::optional<QString> m_pending;
    std::unique_ptr<OverlayStrictTimer> m_pendingWork;
};
