#include "overlay/views/OverlayView.h"

#include "core/time/LiveClock.h"
#include "overlay/chrome/OverlayGlow.h"
#include "overlay/model/OverlayCounters.h"
#include "overlay/model/OverlayModel.h"
#include "overlay/views/CircleButton.h"
#include "overlay/views/ErrorCard.h"
#include "overlay/views/OverlayBarLayoutAudit.h"
#include "overlay/views/OverlayFont.h"
#include "overlay/views/OverlayIcon.h"
#include "overlay/views/OverlayShapes.h"
#include "overlay/views/OverlayText.h"
#include "overlay/views/PillButton.h"
#include "overlay/views/ResultCard.h"
#include "overlay/views/TranslationTargetChips.h"
#include "overlay/views/WrappedText.h"
#include "overlay/waveform/WaveformFeed.h"
#include "overlay/waveform/WaveformLayerView.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using Kind = OverlayState::Kind;

const QColor successGreen = QColor::fromRgbF(0.4f, 0.9f, 0.6f);

class LeadingIcon : public QWidget {
public:
    LeadingIcon(QString symbol, QColor colour, bool handsFreeDot, QWidget* parent)
        : QWidget(parent)
        , m_symbol(std::move(symbol))
        , m_colour(colour)
        , m_dot(handsFreeDot)
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_symbol.isEmpty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF glyph(3, 3, 12, 12);
        OverlayIcon::paint(painter, m_symbol, glyph, m_colour);
        if (m_dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(1.0f, 0.3f, 0.3f));
            painter.drawEllipse(QRectF(glyph.right() - 6 + 3, glyph.top() - 3, 6, 6));
        }
    }

private:
    QString m_symbol;
    QColor m_colour;
    bool m_dot;
};

class LanguageButton : public QAbstractButton {
public:
    LanguageButton(const QString& language, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(language);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const double label = QFontMetricsF(font11()).horizontalAdvance(text());
        return QSize(int(std::ceil(9 + 9 + 4 + label + 4 + 8 + 9)), 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        OverlayShapes::fillCapsule(painter, QRectF(rect()), OverlayFont::white(0.14));
        const QColor colour = OverlayFont::white(0.9);
        OverlayIcon::paint(painter, QStringLiteral("arrow-right"), QRectF(9, 6.5, 9, 9), colour);
        const double label = QFontMetricsF(font11()).horizontalAdvance(text());
        painter.setFont(font11());
        painter.setPen(colour);
        painter.drawText(QRectF(22, 0, label + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        OverlayIcon::paint(painter, QStringLiteral("chevron-down"), QRectF(22 + label + 4, 7, 8, 8), colour);
    }

private:
    static QFont font11() { return OverlayFont::make(11, QFont::DemiBold); }
};

// The capsule strip of the bar states; paints its own chrome when asked.
class BarStrip : public QWidget {
public:
    BarStrip(bool drawsChrome, bool listening, QColor accent, QWidget* parent)
        : QWidget(parent)
        , m_draws(drawsChrome)
        , m_listening(listening)
        , m_accent(accent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_draws)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        OverlayShapes::fillCapsule(painter, area, Qt::black);
        if (m_listening) {
            painter.save();
            QPainterPath capsule;
            capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
            painter.setClipPath(capsule);
            const QImage glow = OverlayGlow::image(OverlayChromeStyleComponents(m_accent));
            const QSizeF size(glow.width() / glow.devicePixelRatio(), glow.height() / glow.devicePixelRatio());
            painter.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2 + 22), size), glow);
            painter.restore();
        }
        OverlayShapes::strokeCapsuleInside(painter, area, OverlayFont::white(0.32), 1);
    }

private:
    static OverlayChromeStyle::Components OverlayChromeStyleComponents(const QColor& colour)
    {
        return OverlayChromeStyle::rgba(colour);
    }

    bool m_draws;
    bool m_listening;
    QColor m_accent;
};

class Handle : public QWidget {
public:
    Handle(OverlayModel& model, bool drawsChrome, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
        , m_draws(drawsChrome)
    {
        setFixedSize(int(SharedProduct::Metrics::overlayHandleWidth) + 12,
                     int(SharedProduct::Metrics::overlayHandleHeight) + 12);
        setToolTip(L10n::show(QStringLiteral("Click to start hands-free dictation")));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_draws)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule(6, 6, SharedProduct::Metrics::overlayHandleWidth,
                             SharedProduct::Metrics::overlayHandleHeight);
        OverlayShapes::fillCapsule(painter, capsule, QColor::fromRgbF(0, 0, 0, m_model.hotkeyActive() ? 0.85f : 0.35f));
        OverlayShapes::strokeCapsuleInside(painter, capsule, OverlayFont::white(0.25), 0.5);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()) && m_model.onTap)
            m_model.onTap();
    }

private:
    OverlayModel& m_model;
    bool m_draws;
};

QString leadingSymbol(const OverlayModel& model, QColor& colour)
{
    colour = OverlayFont::white(0.8);
    switch (model.state().kind()) {
    case Kind::listening:
        colour = Qt::white;
        return model.translating() ? QStringLiteral("globe") : QStringLiteral("mic");
    case Kind::transcribing:
        return QStringLiteral("waveform");
    case Kind::cleaning:
        return QStringLiteral("sparkles");
    case Kind::success:
        colour = successGreen;
        return QStringLiteral("checkmark");
    case Kind::notice:
        return QStringLiteral("exclamation-circle");
    case Kind::learned:
        colour = successGreen;
        return QStringLiteral("book");
    default:
        return QString();
    }
}

void connectAction(QAbstractButton* button, std::function<void()> OverlayModel::*action, OverlayModel& model)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [&model, action] {
        if (model.*action)
            (model.*action)();
    });
}

}

OverlayView::OverlayView(OverlayModel& model, bool drawsChrome, OverlayBarLayoutAudit* audit, Clock* clock,
                         QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_drawsChrome(drawsChrome)
    , m_audit(audit)
    , m_clock(clock ? *clock : LiveClock::shared())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    connect(&model, &OverlayModel::changed, this, [this] {
        if (m_dirty)
            return;
        m_dirty = true;
        QMetaObject::invokeMethod(
            this, [this] { ensureBuilt(); }, Qt::QueuedConnection);
    });
    rebuild();
}

void OverlayView::ensureBuilt()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    rebuild();
}

OverlayView::~OverlayView()
{
    releaseWaveform();
}

void OverlayView::releaseWaveform()
{
    // The waveform view goes back to its feed's pool instead of dying with the bar.
    if (m_waveform) {
        m_waveform->stopListening();
        m_waveform->setParent(nullptr);
    }
    m_waveform = nullptr;
}

void OverlayView::rebuild()
{
    OverlayCounters::noteBody();
    const OverlayState& state = m_model.state();
    if (auto* card = qobject_cast<QWidget*>(m_content.data()); card && state.kind() == Kind::result
        && m_content->property("resultText").toString() == state.text()
        && m_content->property("layoutKey").toString()
            == QStringLiteral("%1|%2|%3|%4x%5")
                   .arg(m_model.statusDetail(), m_model.resultWarning())
                   .arg(m_model.canRetry())
                   .arg(m_model.availableScreenSize().width())
                   .arg(m_model.availableScreenSize().height())) {
        static_cast<ResultCard*>(card)->refresh();
        return;
    }
    releaseWaveform();
    if (m_content) {
        // Not deleted at once: the change may come from a click inside it.
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = nullptr;
    switch (state.kind()) {
    case Kind::error:
        m_content = new ErrorCard(state.text(), state.message(), m_model, m_drawsChrome, this);
        break;
    case Kind::result: {
        m_content = new ResultCard(state.text(), m_model, m_drawsChrome, this);
        m_content->setProperty("resultText", state.text());
        m_content->setProperty("layoutKey",
                               QStringLiteral("%1|%2|%3|%4x%5")
                                   .arg(m_model.statusDetail(), m_model.resultWarning())
                                   .arg(m_model.canRetry())
                                   .arg(m_model.availableScreenSize().width())
                                   .arg(m_model.availableScreenSize().height()));
        break;
    }
    case Kind::idle:
        if (m_model.showHandle())
            m_content = makeHandle();
        break;
    default:
        m_content = makeBar();
        break;
    }
    if (m_content) {
        layout()->addWidget(m_content);
        m_content->show();
    }
    layout()->activate();
    updateGeometry();
    if (m_audit)
        recordAudit();
    update();
}

QWidget* OverlayView::makeHandle()
{
    return new Handle(m_model, m_drawsChrome, this);
}

QWidget* OverlayView::makeBar()
{
    const OverlayState& state = m_model.state();
    const Kind kind = state.kind();
    auto* bar = new BarStrip(m_drawsChrome, kind == Kind::listening, m_model.accent(), this);
    bar->setObjectName(QStringLiteral("capsule"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 14, 0);
    row->setSpacing(8);
    bar->setFixedHeight(int(SharedProduct::Metrics::overlayBarHeight));
    bar->setMinimumWidth(int(OverlayModel::barWidth()));

    QColor iconColour;
    const QString symbol = leadingSymbol(m_model, iconColour);
    auto* icon = new LeadingIcon(symbol, iconColour, kind == Kind::listening && m_model.handsFree(), bar);
    icon->setObjectName(QStringLiteral("leading"));
    row->addWidget(icon);

    QWidget* middle = nullptr;
    const QFont medium = OverlayFont::make(12, QFont::Medium);
    switch (kind) {
    case Kind::listening: {
        m_waveform = m_model.waveform().reusableView();
        m_waveform->setParent(bar);
        m_waveform->setFixedSize(110, 24);
        m_waveform->attach(m_model.waveform());
        middle = m_waveform;
        break;
    }
    case Kind::transcribing:
        middle = new OverlayText(L10n::show(QStringLiteral("Finishing…")), medium, OverlayFont::white(0.85), bar);
        break;
    case Kind::cleaning:
        middle = new OverlayText(
            L10n::show(m_model.translating() ? QStringLiteral("Translating…") : QStringLiteral("Finishing…")), medium,
            OverlayFont::white(0.85), bar);
        break;
    case Kind::success:
        middle = new OverlayText(L10n::show(QStringLiteral("Inserted")), medium, successGreen, bar);
        break;
    case Kind::notice:
        middle = new OverlayText(L10n::show(state.text()), medium, OverlayFont::white(0.9), bar);
        break;
    case Kind::learned: {
        middle = new QWidget(bar);
        auto* pair = new QHBoxLayout(middle);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        pair->addWidget(
            new OverlayText(L10n::show(OverlayModel::learnedNoticeLabel()), medium, OverlayFont::white(0.75), middle));
        auto* term = new OverlayText(state.text(), OverlayFont::make(12, QFont::DemiBold), Qt::white, middle);
        term->setElide(Qt::ElideMiddle);
        term->setMaximumTextWidth(220);
        pair->addWidget(term);
        middle->setAccessibleName(L10n::show(OverlayModel::learnedNoticeAccessibilityLabel(state.text())));
        break;
    }
    default:
        middle = new QWidget(bar);
        break;
    }
    row->addWidget(middle, 1, Qt::AlignCenter);

    const bool quiet = kind == Kind::notice || kind == Kind::learned || kind == Kind::success;
    if (kind == Kind::listening) {
        const QString label = OverlayModel::elapsedLabel(m_model.elapsedSeconds());
        auto* time = new OverlayText(label, OverlayFont::make(11, QFont::Medium), OverlayFont::white(0.8), bar);
        time->setAccessibleName(L10n::show(QStringLiteral("Recorded ") + label));
        row->addWidget(time);
    }
    if (!m_model.statusDetail().isEmpty() && !quiet) {
        const QString detail = L10n::show(m_model.statusDetail());
        auto* text = new OverlayText(detail, OverlayFont::make(11), OverlayFont::white(0.8), bar);
        text->setElide(Qt::ElideMiddle);
        text->setMaximumTextWidth(OverlayModel::statusDetailMaxWidth);
        text->setToolTip(detail);
        text->setObjectName(QStringLiteral("statusDetail"));
        row->addWidget(text);
    }
    if (m_model.translating() && kind == Kind::listening && !m_model.quickTargets().isEmpty()) {
        row->addWidget(new TranslationTargetChips(m_model, bar));
    } else if (m_model.translating() && !quiet) {
        auto* language = new LanguageButton(L10n::show(m_model.targetLanguage()), bar);
        language->setToolTip(L10n::show(QStringLiteral("Choose the language to translate into")));
        connectAction(language, &OverlayModel::onPickLanguage, m_model);
        row->addWidget(language);
    }
    if (m_model.showPreview() && !quiet) {
        auto* preview = new OverlayText(m_model.text(), OverlayFont::make(12), OverlayFont::white(0.85), bar);
        preview->setElide(Qt::ElideLeft);
        preview->setFixedTextWidth(300);
        preview->setObjectName(QStringLiteral("preview"));
        row->addWidget(preview);
    }
    auto barButton = [&](const QString& label, const QString& glyph, std::function<void()> OverlayModel::*action,
                         const QString& name) {
        auto* button = new CircleButton(glyph, 28, 11, OverlayFont::white(0.12), OverlayFont::white(0.9), bar);
        const QString shown = L10n::show(label);
        button->setAccessibleName(shown);
        button->setToolTip(shown);
        button->setObjectName(name);
        connectAction(button, action, m_model);
        row->addWidget(button);
    };
    if (kind == Kind::listening)
        barButton(QStringLiteral("Stop recording"), QStringLiteral("stop"), &OverlayModel::onStop,
                  QStringLiteral("stop"));
    if (kind == Kind::listening || kind == Kind::transcribing || kind == Kind::cleaning)
        barButton(QStringLiteral("Cancel (Esc)"), QStringLiteral("xmark"), &OverlayModel::onCancel,
                  QStringLiteral("cancel"));
    if (kind == Kind::learned) {
        auto* undo = new PillButton(L10n::show(QStringLiteral("Undo")), {false}, bar);
        undo->setObjectName(QStringLiteral("undo"));
        connectAction(undo, &OverlayModel::onUndoLearned, m_model);
        row->addWidget(undo);
    }
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return bar;
}

void OverlayView::recordAudit()
{
    m_audit->frames.clear();
    auto* bar = m_content.data();
    if (!bar || bar->objectName() != QStringLiteral("capsule"))
        return;
    bar->adjustSize();
    if (bar->layout())
        bar->layout()->activate();
    m_audit->frames.insert(QStringLiteral("capsule"), QRectF(QPointF(0, 0), QSizeF(bar->size())));
    for (const QString& name :
         {QStringLiteral("leading"), QStringLiteral("stop"), QStringLiteral("cancel"), QStringLiteral("undo")}) {
        if (auto* element = bar->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            m_audit->frames.insert(name, QRectF(element->geometry()));
    }
}

QSize OverlayView::sizeHint() const
{
    // The layout bounds the content's hint by its fixed and minimum sizes.
    return layout()->sizeHint();
}

QString OverlayView::visibleText() const
{
    QStringList parts;
    if (!m_content)
        return QString();
    for (const OverlayText* text : m_content->findChildren<OverlayText*>()) {
        if (text->isVisibleTo(m_content))
            parts.append(text->shownText());
    }
    for (const WrappedText* text : m_content->findChildren<WrappedText*>()) {
        if (text->isVisibleTo(m_content))
            parts.append(text->text());
    }
    for (const QAbstractButton* button : m_content->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(m_content) && !button->text().isEmpty())
            parts.append(button->text());
    }
    return parts.join(u' ');
}

void OverlayView::paintEvent(QPaintEvent*)
{
}

void OverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_audit)
        recordAudit();
}
