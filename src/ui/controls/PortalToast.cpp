#include "ui/controls/PortalToast.h"

#include "product/L10n.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalText.h"
#include "ui/surfaces/PortalPopBackground.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double textSize = 13;
constexpr int spacing = 12;
constexpr double dismissFrame = 16;
constexpr double dismissGlyph = 10;
constexpr double dismissOpacity = 0.8;

// The toast's plain buttons: an underlined title, or the dismiss cross, in the
// tip ink.
class ToastButton : public QAbstractButton {
public:
    static ToastButton* titled(const QString& title)
    {
        auto* button = new ToastButton;
        button->setText(title);
        return button;
    }

    static ToastButton* dismiss()
    {
        auto* button = new ToastButton;
        button->m_glyph = QStringLiteral("cross");
        const QString label = L10n::show(QStringLiteral("Dismiss"));
        button->setAccessibleName(label);
        button->setToolTip(label);
        return button;
    }

    QSize sizeHint() const override
    {
        if (!m_glyph.isEmpty())
            return QSize(int(dismissFrame), int(dismissFrame));
        const QFontMetricsF metrics(font());
        return QSize(qCeil(metrics.horizontalAdvance(text())), qCeil(metrics.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Portal::color(Portal::Tokens::tipInk).resolve(this);
        if (m_glyph.isEmpty()) {
            painter.setFont(font());
            painter.setPen(ink);
            painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
        } else {
            painter.setOpacity(dismissOpacity);
            const QPointF centre = QRectF(rect()).center();
            PortalGlyph::paint(
                painter, m_glyph,
                QRectF(centre - QPointF(dismissGlyph / 2, dismissGlyph / 2), QSizeF(dismissGlyph, dismissGlyph)), ink);
        }
        PortalFocusRing::paint(painter, this, QRectF(rect()), 4);
    }

private:
    ToastButton()
    {
        QFont face = HubFont::make(textSize, QFont::DemiBold);
        face.setUnderline(true);
        setFont(face);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString m_glyph;
};

}

double PortalToast::maximumTextWidth()
{
    return Portal::Metrics::toastMaxWidth - 2 * Portal::Metrics::toastHorizontalPadding;
}

PortalToast::PortalToast(const PortalToastMessage& message, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_message(message)
    , m_onDismiss(std::move(onDismiss))
    , m_text(new PortalText(message.shownText(), HubFont::make(textSize), Portal::color(Portal::Tokens::tipInk)))
{
    using namespace Portal;
    m_text->setMaximumTextWidth(maximumTextWidth());
    auto* row = new QHBoxLayout(this);
    const int vertical = int(Metrics::toastVerticalPadding);
    const int horizontal = int(Metrics::toastHorizontalPadding);
    row->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row->setSpacing(spacing);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    if (message.actionTitle) {
        m_actionButton = ToastButton::titled(L10n::show(*message.actionTitle));
        connect(m_actionButton, &QAbstractButton::clicked, this, [this] {
            // The action may end the toast's host; dismiss with what we hold.
            const auto action = m_message.action;
            const auto dismiss = m_onDismiss;
            if (action)
                action();
            if (dismiss)
                dismiss();
        });
        row->addWidget(m_actionButton, 0, Qt::AlignVCenter);
    }
    if (message.sticky) {
        m_dismissButton = ToastButton::dismiss();
        connect(m_dismissButton, &QAbstractButton::clicked, this, [this] {
            if (const auto dismiss = m_onDismiss)
                dismiss();
        });
        row->addWidget(m_dismissButton, 0, Qt::AlignVCenter);
    }
    // The toast keeps its own width; the text's maximum bounds it.
    row->setSizeConstraint(QLayout::SetFixedSize);
    setAccessibleName(message.shownText());
    // The floating surface's shadows lie outside the toast, on the layer behind it.
    PortalPopBackground::attach(this, Radius::toast, color(Tokens::tipBg));
}

void PortalToast::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Read out at once: the toast goes away by itself.
    if (QAccessible::isActive()) {
        QAccessibleEvent announcement(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&announcement);
    }
}

void PortalToast::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Radius::toast;
    const QRectF surface(rect());
    QPainterPath shape;
    shape.addRoundedRect(surface, radius, radius);
    painter.fillPath(shape, color(Tokens::tipBg).resolve(this));
    // The hairline lies just outside the surface.
    painter.setPen(QPen(color(Tokens::popRing).resolve(this), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(surface.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
}
