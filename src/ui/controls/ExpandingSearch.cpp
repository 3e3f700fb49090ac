#include "ui/controls/ExpandingSearch.h"

#include "product/L10n.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/surfaces/PortalBackdrop.h"
#include "ui/tokens/PortalAnimation.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QtMath>

namespace {

using namespace Portal;

// A round glyph button of the field (the magnifier, the clear cross).
class SearchGlyphButton : public QAbstractButton {
public:
    SearchGlyphButton(const QString& glyph, double side, double glyphSide, bool washOnHover)
        : m_glyph(glyph)
        , m_glyphSide(glyphSide)
        , m_washOnHover(washOnHover)
    {
        setFixedSize(int(side), int(side));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    // The glyph's colour, or between two while the field opens or closes.
    void setInk(const QColor& ink)
    {
        m_ink = ink;
        update();
    }

protected:
    bool hitButton(const QPoint& position) const override
    {
        const QPointF offset = QPointF(position) - QRectF(rect()).center();
        return std::hypot(offset.x(), offset.y()) <= width() / 2.0;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = underMouse();
        if (m_washOnHover && (hovered || isDown())) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color(Tokens::hover).resolve(this));
            painter.drawEllipse(QRectF(rect()));
        }
        const QColor ink = m_washOnHover ? color(hovered ? Tokens::ink1 : Tokens::ink3).resolve(this) : m_ink;
        const QPointF centre = QRectF(rect()).center();
        PortalGlyph::paint(painter, m_glyph,
                           QRectF(centre - QPointF(m_glyphSide / 2, m_glyphSide / 2), QSizeF(m_glyphSide, m_glyphSide)),
                           ink);
        PortalFocusRing::paint(painter, this, QRectF(rect()), width() / 2.0);
    }

    void enterEvent(QEnterEvent* event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    QString m_glyph;
    double m_glyphSide;
    bool m_washOnHover;
    QColor m_ink;
};

constexpr double clearGlyph = 9;
constexpr double magnifierGlyph = 14;

QColor blend(const QColor& from, const QColor& to, double progress)
{
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

}

ExpandingSearch::ExpandingSearch(const QString& placeholder, const QString& clearLabel, bool commandF, QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_magnifier(new SearchGlyphButton(QStringLiteral("magnifier"), Metrics::searchCollapsed, magnifierGlyph, false))
    , m_clear(new SearchGlyphButton(QStringLiteral("cross"), Metrics::searchClear, clearGlyph, true))
{
    const QString shownPlaceholder = L10n::show(placeholder);
    const QString shownClear = L10n::show(clearLabel);
    m_field->setFrame(false);
    m_field->setFont(HubFont::make(Metrics::searchFont));
    m_field->setPlaceholderText(shownPlaceholder);
    m_field->setAccessibleName(shownPlaceholder);
    m_field->setTextMargins(int(Metrics::searchLeadingInset), 0, int(Metrics::searchTrailingInset), 0);
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_field->installEventFilter(this);
    m_magnifier->setParent(this);
    m_magnifier->setAccessibleName(shownPlaceholder);
    m_magnifier->setToolTip(shownPlaceholder);
    m_clear->setParent(this);
    m_clear->setAccessibleName(shownClear);
    m_clear->setToolTip(shownClear);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_magnifier, &QAbstractButton::clicked, this, [this] { send(ExpandingSearchModel::Event::open); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { send(ExpandingSearchModel::Event::clear); });
    connect(m_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    // The focus halo lies outside the capsule, behind it.
    const int ring = qCeil(Metrics::focusRingWidth);
    auto paintHalo = [this](QPainter& painter, const QRectF& capsule) {
        if (!isOpen() || !m_field->hasFocus())
            return;
        const double width = Metrics::focusRingWidth;
        const QRectF outer = capsule.adjusted(-width, -width, width, width);
        QPainterPath band;
        band.addRoundedRect(outer, outer.height() / 2, outer.height() / 2);
        QPainterPath inner;
        inner.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(band.subtracted(inner), color(Tokens::focusRing).resolve(this));
    };
    // Made without a parent, the halo follows the search once it is placed.
    m_halo = new PortalBackdrop(this, QMargins(ring, ring, ring, ring), paintHalo);
    if (commandF) {
        auto* find = new QShortcut(QKeySequence::Find, this);
        find->setContext(Qt::WindowShortcut);
        connect(find, &QShortcut::activated, this, [this] { send(ExpandingSearchModel::Event::open); });
    }
    refresh();
}

bool ExpandingSearch::isOpen() const
{
    return m_model.isOpen(m_field->text());
}

bool ExpandingSearch::send(ExpandingSearchModel::Event event)
{
    const ExpandingSearchModel::Outcome outcome = m_model.handle(event, m_field->text());
    if (outcome.text)
        m_field->setText(*outcome.text);
    refresh();
    if (outcome.focus == true) {
        // The field becomes visible in this same turn; it takes the focus on the next.
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    } else if (outcome.focus == false) {
        m_field->clearFocus();
    }
    return outcome.handled;
}

void ExpandingSearch::refresh()
{
    const bool open = isOpen();
    m_clear->setVisible(open && !m_field->text().isEmpty());
    // Open, the magnifier is only a picture: clicks and the keyboard go to the field.
    m_magnifier->setAttribute(Qt::WA_TransparentForMouseEvents, open);
    m_magnifier->setFocusPolicy(open ? Qt::NoFocus : Qt::StrongFocus);
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    if (open != m_wasOpen) {
        m_wasOpen = open;
        const PortalEnvironment environment = PortalEnvironment::of(this);
        const auto animation = Portal::animation(Animation::search(), environment.animates, environment.reducesMotion());
        m_openness.moveTo(open ? 1 : 0, animation, environment.animationClock(), [this] { showOpenness(); });
    }
    showOpenness();
}

void ExpandingSearch::showOpenness()
{
    const bool open = isOpen();
    const bool moving = m_openness.moving();
    // The field fades in and out with the width; at rest it is simply shown
    // or hidden (a hidden field takes no clicks and is not read out).
    if (moving) {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_field->graphicsEffect());
        if (!fade) {
            fade = new QGraphicsOpacityEffect(m_field);
            m_field->setGraphicsEffect(fade);
        }
        fade->setOpacity(m_openness.shown());
        m_field->setVisible(true);
    } else {
        m_field->setGraphicsEffect(nullptr);
        m_field->setVisible(open);
    }
    static_cast<SearchGlyphButton*>(m_magnifier)
        ->setInk(blend(color(Tokens::ink2).resolve(this), color(Tokens::ink3).resolve(this), m_openness.shown()));
    updateGeometry();
    place();
    update();
}

QSize ExpandingSearch::sizeHint() const
{
    const double width = Metrics::searchCollapsed + (Metrics::searchExpanded - Metrics::searchCollapsed) * m_openness.shown();
    return QSize(qCeil(width), int(Metrics::searchCollapsed));
}

void ExpandingSearch::place()
{
    const int height = int(Metrics::searchCollapsed);
    m_field->setGeometry(0, 0, std::max(width(), int(Metrics::searchCollapsed)), height);
    m_magnifier->move(0, 0);
    m_magnifier->raise();
    const int clearSide = int(Metrics::searchClear);
    m_clear->move(width() - int(Metrics::searchClearInset) - clearSide, (height - clearSide) / 2);
    m_clear->raise();
}

void ExpandingSearch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ExpandingSearch::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ExpandingSearch::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

bool ExpandingSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (send(ExpandingSearchModel::Event::escape))
                return true;
            event->ignore();
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            send(ExpandingSearchModel::Event::blur);
            update();
            m_halo->update();
        }
        if (event->type() == QEvent::FocusIn) {
            update();
            m_halo->update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExpandingSearch::paintEvent(QPaintEvent*)
{
    // The field paints after this widget: it takes the look's inks now.
    QPalette inks = m_field->palette();
    const QColor ink = color(Tokens::ink1).resolve(this);
    const QColor placeholder = color(Tokens::ink3).resolve(this);
    if (inks.color(QPalette::Text) != ink || inks.color(QPalette::PlaceholderText) != placeholder) {
        inks.setColor(QPalette::Text, ink);
        inks.setColor(QPalette::PlaceholderText, placeholder);
        m_field->setPalette(inks);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    const double radius = shape.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(shape, radius, radius);
    const bool open = isOpen();
    const Token& fill = open ? Tokens::card : (m_hovered ? Tokens::selected : Tokens::fillTough);
    painter.fillPath(capsule, color(fill).resolve(this));
    if (open) {
        const bool focused = m_field->hasFocus();
        painter.setPen(QPen(color(focused ? Tokens::greenText : Tokens::lineStrong).resolve(this), 1));
        painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}
