#include "overlay/views/ResultCard.h"

#include "overlay/model/OverlayModel.h"
#include "overlay/views/CardChrome.h"
#include "overlay/views/CircleButton.h"
#include "overlay/views/OverlayFont.h"
#include "overlay/views/OverlayIcon.h"
#include "overlay/views/OverlayText.h"
#include "overlay/views/PillButton.h"
#include "overlay/views/ResultTranscriptScrollView.h"
#include "overlay/views/WrappedText.h"
#include "product/L10n.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

class DocGlyph : public QWidget {
public:
    explicit DocGlyph(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(15, 15);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        OverlayIcon::paint(painter, QStringLiteral("doc-text"), QRectF(rect()), OverlayModel::blue());
    }
};

// The preview's rounded, slightly darker well.
class PreviewWell : public QWidget {
public:
    explicit PreviewWell(QWidget* parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath well;
        well.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(well, QColor(0, 0, 0, 46));
    }
};

QString copyLabel(bool copied)
{
    return L10n::show(copied ? QStringLiteral("Copied ✓") : QStringLiteral("Copy"));
}

}

ResultCard::ResultCard(const QString& text, OverlayModel& model, bool drawsChrome, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_model(model)
    , m_drawsChrome(drawsChrome)
    , m_layout(ResultCardLayout::cached(text, model.statusDetail(), model.resultWarning(), model.canRetry(),
                                        model.availableScreenSize()))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QHBoxLayout;
    header->setSpacing(9);
    header->addWidget(new DocGlyph(this));
    header->addWidget(new OverlayText(L10n::show(QStringLiteral("Your text is ready")),
                                      OverlayFont::make(14, QFont::DemiBold), Qt::white, this));
    header->addStretch(1);
    header->addSpacing(12 - 9);
    m_copy = new PillButton(copyLabel(model.copied()), {true}, this);
    m_copy->setObjectName(QStringLiteral("result-preview-copy"));
    m_copy->setAccessibleName(QStringLiteral("result-preview-copy"));
    connect(m_copy, &QAbstractButton::clicked, this, [&model] {
        if (model.onCopy)
            model.onCopy();
    });
    header->addWidget(m_copy);
    auto* close
        = new CircleButton(QStringLiteral("xmark"), 28, 11, OverlayFont::white(0.12), OverlayFont::white(0.8), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAccessibleName(L10n::show(QStringLiteral("Dismiss preview")));
    close->setToolTip(L10n::show(QStringLiteral("Dismiss (Esc)")));
    connect(close, &QAbstractButton::clicked, this, [&model] {
        if (model.onDismiss)
            model.onDismiss();
    });
    header->addWidget(close);
    stack->addLayout(header);

    const double width = m_layout.contentWidth;
    if (!model.statusDetail().isEmpty()) {
        auto* detail = new WrappedText(L10n::show(model.statusDetail()), OverlayFont::make(12),
                                       OverlayFont::white(0.75), m_layout.detailLineLimit, width, this);
        detail->setFixedHeight(int(m_layout.detailHeight));
        stack->addWidget(detail);
    }

    auto* preview = new QVBoxLayout;
    preview->setSpacing(6);
    if (m_layout.showsScrollHint) {
        auto* hint
            = new OverlayText(L10n::show(QStringLiteral("Scroll to read all your text. Copy includes everything.")),
                              OverlayFont::make(11), OverlayFont::white(0.65), this);
        hint->setFixedTextWidth(width);
        hint->setFixedHeight(14);
        preview->addWidget(hint);
    }
    auto* well = new PreviewWell(this);
    well->setFixedSize(int(width), int(m_layout.previewHeight));
    m_transcript = ResultTranscriptScrollView::reusable();
    m_transcript->setParent(well);
    m_transcript->setGeometry(0, 0, int(width), int(m_layout.previewHeight));
    m_transcript->setTranscript(text, true);
    m_transcript->show();
    preview->addWidget(well);
    stack->addLayout(preview);

    if (!model.resultWarning().isEmpty()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        auto* warning = new WrappedText(L10n::show(model.resultWarning()), OverlayFont::make(11),
                                        QColor::fromRgbF(1.0f, 0.75f, 0.48f), m_layout.warningLineLimit, width, this);
        warning->setFixedHeight(int(m_layout.warningHeight));
        block->addWidget(warning);
        if (model.canRetry()) {
            auto* retryRow = new QHBoxLayout;
            retryRow->addWidget(new OverlayText(L10n::show(QStringLiteral("Audio saved for retry")),
                                                OverlayFont::make(11), OverlayFont::white(0.65), this));
            retryRow->addStretch(1);
            auto* retry = new PillButton(L10n::show(QStringLiteral("Retry recording")), {false}, this);
            connect(retry, &QAbstractButton::clicked, this, [&model] {
                if (model.onRetry)
                    model.onRetry();
            });
            retryRow->addWidget(retry);
            block->addLayout(retryRow);
        }
        stack->addLayout(block);
    }
}

ResultCard::~ResultCard()
{
    if (m_transcript) {
        m_transcript->setParent(nullptr);
        m_transcript->recycle();
    }
}

void ResultCard::refresh()
{
    m_copy->setText(copyLabel(m_model.copied()));
    m_copy->updateGeometry();
    m_copy->adjustSize();
    layout()->activate();
}

void ResultCard::paintEvent(QPaintEvent*)
{
    if (!m_drawsChrome)
        return;
    QPainter painter(this);
    CardChrome::paint(painter, QRectF(rect()), 14, OverlayFont::white(0.2));
}
