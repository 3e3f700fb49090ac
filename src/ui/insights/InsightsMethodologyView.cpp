#include "ui/insights/InsightsMethodologyView.h"

#include "ui/insights/InsightsMethodology.h"

#include "usage/InsightsFormat.h"

#include "ui/controls/IconButton.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "product/L10n.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The popover's body text: 13 regular with 3 more between lines.
Portal::TextStyle bodyStyle()
{
    return Portal::TextStyle::make(13, Portal::naturalLineHeight(13) + 3);
}

PortalText* paragraph(const QString& english, const Portal::Token& colour, QWidget* parent)
{
    return new PortalText(L10n::show(english), bodyStyle(), Portal::color(colour), parent);
}

// The formula on a soft green rounded box.
class FormulaBox : public QWidget {
public:
    explicit FormulaBox(QWidget* parent)
        : QWidget(parent)
    {
        auto* lines = new QVBoxLayout(this);
        lines->setContentsMargins(12, 12, 12, 12);
        lines->setSpacing(5);
        for (const QString& line : InsightsMethodology::formula()) {
            auto* text = new PortalText(L10n::show(line), HubFont::make(13, QFont::Medium),
                                        Portal::color(Portal::Tokens::greenText), this);
            text->setObjectName(line);
            lines->addWidget(text);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Portal::Radius::exampleBox, Portal::Radius::exampleBox);
        painter.fillPath(shape, Portal::color(Portal::Tokens::greenSoft).resolve(this));
    }
};

}

InsightsMethodologyView::InsightsMethodologyView(const UsageInsights::Summary& summary, std::function<void()> close,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("usage-methodology-popover"));
    setFixedWidth(int(InsightsMethodology::width));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(13);

    auto* header = new QHBoxLayout;
    auto* title = new PortalText(L10n::show(InsightsMethodology::title()), HubFont::make(16, QFont::DemiBold),
                                 Portal::color(Portal::Tokens::ink1), this);
    header->addWidget(title, 1);
    header->addSpacing(8);
    auto* closeButton = new IconButton(QStringLiteral("cross"), InsightsMethodology::close(), std::nullopt,
                                       PortalControlSize::small, this);
    closeButton->setObjectName(QStringLiteral("usage-methodology-close"));
    QObject::connect(closeButton, &IconButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    header->addWidget(closeButton, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    stack->addWidget(paragraph(InsightsMethodology::intro(), Portal::Tokens::ink2, this));
    stack->addWidget(new FormulaBox(this));
    stack->addWidget(paragraph(InsightsMethodology::comparison(), Portal::Tokens::ink2, this));
    stack->addWidget(paragraph(InsightsMethodology::counting(), Portal::Tokens::ink2, this));
    if (const std::optional<QString> excluded
        = InsightsMethodology::excludedLine(summary.excludedTimingCount(), InsightsFormat::interfaceLocale())) {
        PortalText* line = paragraph(*excluded, Portal::Tokens::amber, this);
        line->setObjectName(QStringLiteral("usage-methodology-excluded"));
        stack->addWidget(line);
    }
    stack->addWidget(paragraph(InsightsMethodology::scope(), Portal::Tokens::ink2, this));
    setAccessibleName(L10n::show(InsightsMethodology::title()));
}

void InsightsMethodologyView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::card).resolve(this));
}

void InsightsMethodologyView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_close) {
        m_close();
        return;
    }
    QWidget::keyPressEvent(event);
}
