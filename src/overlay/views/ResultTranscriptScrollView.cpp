#include "overlay/views/ResultTranscriptScrollView.h"

#include "core/time/LiveClock.h"
#include "overlay/model/OverlayCounters.h"
#include "overlay/views/OverlayFont.h"

#include <QPointer>
#include <QScrollBar>

namespace {
QList<QPointer<ResultTranscriptScrollView>>& pool()
{
    static QList<QPointer<ResultTranscriptScrollView>> views;
    return views;
}
}

ResultTranscriptScrollView::ResultTranscriptScrollView(Clock* clock, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_clock(clock ? *clock : LiveClock::shared())
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setAccessibleName(QStringLiteral("result-preview-text"));
    setObjectName(QStringLiteral("result-preview-text"));
    setFont(OverlayFont::make(13));
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(10);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Text, OverlayFont::white(0.92));
    setPalette(colours);
    viewport()->setAutoFillBackground(false);
    // A slim light scroll bar of its own width beside the text, as on a dark card.
    verticalScrollBar()->setFixedWidth(int(scrollerWidth));
    verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: %1px; margin: 4px 2px 4px 2px; }"
            "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 90); border-radius: 3px; min-height: 24px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(int(scrollerWidth)));
    setAutoFillBackground(false);
}

ResultTranscriptScrollView* ResultTranscriptScrollView::reusable(Clock* clock)
{
    auto& views = pool();
    views.removeIf([](const auto& view) { return view.isNull(); });
    for (qsizetype i = 0; i < views.size(); ++i) {
        if (!views[i]->parent()) {
            ResultTranscriptScrollView* view = views.takeAt(i);
            return view;
        }
    }
    return new ResultTranscriptScrollView(clock);
}

qsizetype ResultTranscriptScrollView::poolSize()
{
    return pool().size();
}

void ResultTranscriptScrollView::recycle()
{
    m_pendingWork.reset();
    m_pending.reset();
    setPlainText(QString());
    auto& views = pool();
    views.removeIf([](const auto& view) { return view.isNull(); });
    if (views.contains(this))
        return;
    if (views.size() <= 1)
        views.append(this);
    else if (!parent())
        deleteLater();
}

void ResultTranscriptScrollView::setTranscript(const QString& text, bool deferred)
{
    if (!deferred && !m_pending) {
        if (toPlainText() == text)
            return;
        setPlainText(text);
        verticalScrollBar()->setValue(0);
        return;
    }
    const bool wasPending = m_pending.has_value();
    m_pending = text;
    if (!wasPending)
        m_pendingWork
            = std::make_unique<OverlayStrictTimer>(m_clock, transcriptDelay, std::nullopt, [this] { applyPending(); });
}

void ResultTranscriptScrollView::applyPending()
{
    if (!m_pending)
        return;
    const auto start = OverlayCounters::now();
    const QString text = *m_pending;
    m_pending.reset();
    m_pendingWork.reset();
    setTranscript(text, false);
    OverlayCounters::counters().cardMs[QStringLiteral("transcriptApply")] += OverlayCounters::millisecondsSince(start);
}
