#pragma once
// The card shown while the state is a result: the dictated text was not
// typed, so the card offers the whole text in a scrolling preview with Copy,
// the status line above it, and a warning and retry row below it. Its sizes
// come from ResultCardLayout, so the card always fits on the screen.
#include "overlay/views/ResultCardLayout.h"

#include <QPointer>
#include <QWidget>

class OverlayModel;
class PillButton;
#include "overlay/views/ResultTranscriptScrollView.h"

class ResultCard : public QWidget {
public:
    ResultCard(const QString& text, OverlayModel& model, bool drawsChrome, QWidget* parent = nullptr);
    ~ResultCard() override;

    // Relabels Copy after the model's copied flag changed, keeping the preview.
    void refresh();
    const QString& text() const { return m_text; }
    ResultTranscriptScrollView* transcript() const { return m_transcript; }
    const ResultCardLayout& cardLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    OverlayModel& m_model;
    bool m_drawsChrome;
    ResultCardLayout m_layout;
    PillButton* m_copy = nullptr;
    QPointer<ResultTranscriptScrollView> m_transcript;
};
