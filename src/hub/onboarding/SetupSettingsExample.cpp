#include "hub/onboarding/SetupSettingsExample.h"

#include "hub/onboarding/OnboardingIcon.h"
#include "hub/onboarding/OnboardingSymbols.h"
#include "product/L10n.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QChildEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What one drawing shows on the page of its kind.
struct PageTexts {
    // Before the page's own name in the breadcrumb; empty: none.
    QString section;
    QString page;
    QString explanation;
    // The row whose switch turns on (privacy-style pages).
    QString rowName;
    QString rowSymbol;
};

PageTexts pageTexts(SetupGuideKind kind)
{
    switch (kind) {
    case SetupGuideKind::fnKey:
        return {{}, u"Keyboard"_s, {}, {}, {}};
    case SetupGuideKind::microphone:
        return {u"Sound"_s, u"Input"_s, u"Choose the microphone to use for sound input."_s, u"Microphone"_s,
                u"mic.fill"_s};
    case SetupGuideKind::accessibility:
        return {{},
                u"Accessibility"_s,
                u"Let assistive technologies read and write text in your apps."_s,
                u"Assistive technologies"_s,
                u"accessibility"_s};
    case SetupGuideKind::inputMonitoring:
        return {{},
                u"Keyboard"_s,
                u"Let the applications below hear your shortcut while other apps are in front."_s,
                u"Talvenora Quive"_s,
                u"waveform.and.mic"_s};
    }
    return {};
}

// The system font (not the product's typeface) at a size and weight.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    HubFont::setLogicalSize(font, size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A rounded plate behind a row, with an optional inner border.
class Plate final : public QWidget {
public:
    Plate(DynamicColor fill, double fillAlpha, double radius, std::optional<DynamicColor> border = std::nullopt,
          double borderAlpha = 1, bool roundTopOnly = false)
        : m_fill(fill)
        , m_fillAlpha(fillAlpha)
        , m_radius(radius)
        , m_border(border)
        , m_borderAlpha(borderAlpha)
        , m_roundTopOnly(roundTopOnly)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_roundTopOnly) {
            // The top of a rounded window: the bottom corners run on under the clip.
            painter.setClipRect(rect());
            frame.setHeight(frame.height() + m_radius);
        }
        shape.addRoundedRect(frame, m_radius, m_radius);
        QColor fill = m_fill.resolve(this);
        fill.setAlphaF(float(fill.alphaF() * m_fillAlpha));
        painter.fillPath(shape, fill);
        if (m_border) {
            QColor border = m_border->resolve(this);
            border.setAlphaF(float(border.alphaF() * m_borderAlpha));
            painter.setPen(QPen(border, 1));
            painter.drawPath(shape);
        }
    }

private:
    DynamicColor m_fill;
    double m_fillAlpha;
    double m_radius;
    std::optional<DynamicColor> m_border;
    double m_borderAlpha;
    bool m_roundTopOnly;
};

// The illustrated switch with its caption below; it never changes.
class ExampleSwitch final : public QWidget {
public:
    ExampleSwitch(bool on, double scale)
        : m_on(on)
        , m_scale(scale)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, int(std::round(19 * scale + 4 * scale)), 0, 0);
        column->setSpacing(0);
        auto* caption = new PortalText(L10n::show(on ? u"On"_s : u"Off"_s),
                                       systemFont(9 * scale, on ? QFont::DemiBold : QFont::Normal),
                                       on ? Hub::ink() : Hub::helper());
        caption->setCentred(true);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        setMinimumWidth(int(std::ceil(32 * scale)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule((width() - 32 * m_scale) / 2, 0, 32 * m_scale, 19 * m_scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? palette().color(QPalette::Highlight) : Hub::line2().resolve(this));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        const double knob = 15 * m_scale;
        const double inset = 2 * m_scale;
        const double x = m_on ? capsule.right() - inset - knob : capsule.left() + inset;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(x, capsule.top() + inset, knob, knob));
    }

private:
    bool m_on;
    double m_scale;
};

// The application's (or device's) tile: a symbol on the filled green square.
class ExampleTile final : public QWidget {
public:
    ExampleTile(QString symbol, double scale)
        : m_symbol(std::move(symbol))
        , m_scale(scale)
    {
        setFixedSize(int(std::round(34 * scale)), int(std::round(34 * scale)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Hub::buttonGreen().resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        const double side = 17 * m_scale;
        OnboardingSymbols::paint(painter, m_symbol, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                                 Qt::white);
    }

private:
    QString m_symbol;
    double m_scale;
};

QHBoxLayout* row(QWidget* owner, double spacing, double inset)
{
    auto* line = new QHBoxLayout(owner);
    const int margin = int(std::round(inset));
    line->setContentsMargins(margin, margin, margin, margin);
    line->setSpacing(int(std::round(spacing)));
    return line;
}

}

SetupSettingsExample::SetupSettingsExample(SetupGuideKind kind, bool enlarged, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_scale(enlarged ? 1.2 : 1.0)
{
    setObjectName(u"setup-settings-example-"_s + SetupGuideKinds::rawValue(kind));
    setAccessibleName(accessibleLabel(kind));
    // An illustration: clicks go nowhere, and the children are not read.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    // Inside the hairline border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(titleBar());
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    const int inset = int(std::round(16 * m_scale));
    pageColumn->setContentsMargins(inset, inset, inset, inset);
    pageColumn->setSpacing(int(std::round(14 * m_scale)));
    pageColumn->addWidget(breadcrumb());
    pageColumn->addWidget(kind == SetupGuideKind::fnKey ? keyboardRows() : permissionRows());
    column->addWidget(page);
}

QString SetupSettingsExample::accessibleLabel(SetupGuideKind kind)
{
    if (kind == SetupGuideKind::fnKey)
        return L10n::show(u"Example settings, Keyboard. First, turn voice typing off further down the page. Then set "
                          u"the keyboard shortcut on Right Control to: Disabled."_s);
    const PageTexts texts = pageTexts(kind);
    const QString place = texts.section.isEmpty() ? L10n::show(texts.page)
                                                  : L10n::show(texts.section) + u", "_s + L10n::show(texts.page);
    const QString name = texts.rowName == u"Talvenora Quive" ? texts.rowName : L10n::show(texts.rowName);
    return L10n::show(u"Example settings, "_s + place + u". "_s + name + u" changes from off to on."_s);
}

QWidget* SetupSettingsExample::titleBar()
{
    auto* bar = new Plate(Hub::line(), 0.8, 9.5, std::nullopt, 1, true);
    auto* line = row(bar, 7, 12 * m_scale);
    for (int dot = 0; dot < 3; ++dot) {
        auto* circle = new Plate(Hub::line2(), 1, 3.5 * m_scale);
        circle->setFixedSize(int(std::round(7 * m_scale)), int(std::round(7 * m_scale)));
        line->addWidget(circle);
    }
    line->addSpacing(6);
    // The window is this desktop's settings program.
    line->addWidget(new PortalText(L10n::show(u"Settings"_s), systemFont(11 * m_scale, QFont::Medium), Hub::helper()));
    line->addStretch(1);
    QFont eyebrow = systemFont(9 * m_scale, QFont::DemiBold);
    eyebrow.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    line->addWidget(new PortalText(L10n::show(u"EXAMPLE"_s), eyebrow, Hub::helper()));
    return bar;
}

QWidget* SetupSettingsExample::breadcrumb()
{
    const PageTexts texts = pageTexts(m_kind);
    auto* crumb = new QWidget;
    auto* line = row(crumb, 7 * m_scale, 0);
    const QFont font = systemFont(12 * m_scale, QFont::DemiBold);
    if (!texts.section.isEmpty()) {
        line->addWidget(new PortalText(L10n::show(texts.section), font, Hub::helper()));
        line->addWidget(new OnboardingIcon(u"chevron.right"_s, 9 * m_scale, Hub::helper()));
    }
    line->addWidget(new OnboardingIcon(SetupGuideKinds::symbol(m_kind), 12 * m_scale, Hub::ink()));
    line->addWidget(new PortalText(L10n::show(texts.page), font, Hub::ink()));
    line->addStretch(1);
    return crumb;
}

QWidget* SetupSettingsExample::keyboardRows()
{
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(11 * m_scale)));

    auto* highlighted = new Plate(Hub::greenSoft(), 1, 8);
    auto* line = row(highlighted, 10 * m_scale, 12 * m_scale);
    line->addWidget(
        new PortalText(L10n::show(u"Keyboard shortcut on Right Control"_s), systemFont(13 * m_scale), Hub::body()), 1);
    line->addSpacing(10);
    auto* popup = new Plate(Hub::card(), 1, 6, Hub::green(), 0.5);
    auto* popupLine = new QHBoxLayout(popup);
    popupLine->setContentsMargins(int(std::round(10 * m_scale)), int(std::round(7 * m_scale)),
                                  int(std::round(10 * m_scale)), int(std::round(7 * m_scale)));
    popupLine->setSpacing(int(std::round(10 * m_scale)));
    popupLine->addWidget(new OnboardingIcon(u"checkmark"_s, 10 * m_scale, Hub::green()));
    popupLine->addWidget(
        new PortalText(L10n::show(u"Disabled"_s), systemFont(12 * m_scale, QFont::Medium), Hub::ink()));
    popupLine->addWidget(new OnboardingIcon(u"chevron.up.chevron.down"_s, 9 * m_scale, Hub::helper()));
    line->addWidget(popup);
    column->addWidget(highlighted);

    column->addWidget(
        new PortalText(L10n::show(u"Further down the same Keyboard page"_s), systemFont(11 * m_scale), Hub::helper()));

    auto* voiceTyping = new Plate(Hub::line(), 0.7, 8);
    auto* voiceLine = row(voiceTyping, 12 * m_scale, 12 * m_scale);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(std::round(3 * m_scale)));
    texts->addWidget(
        new PortalText(L10n::show(u"Voice typing"_s), systemFont(13 * m_scale, QFont::DemiBold), Hub::ink()));
    texts->addWidget(
        new PortalText(L10n::show(u"Another dictation tool’s shortcut"_s), systemFont(11 * m_scale), Hub::helper()));
    voiceLine->addLayout(texts, 1);
    voiceLine->addSpacing(10);
    voiceLine->addWidget(new ExampleSwitch(false, m_scale));
    column->addWidget(voiceTyping);
    return rows;
}

QWidget* SetupSettingsExample::permissionRows()
{
    const PageTexts texts = pageTexts(m_kind);
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(12 * m_scale)));
    column->addWidget(new PortalText(L10n::show(texts.explanation), systemFont(11 * m_scale), Hub::helper()));

    auto* plate = new Plate(Hub::greenSoft(), 1, 8, Hub::green(), 0.25);
    auto* line = row(plate, 10 * m_scale, 12 * m_scale);
    line->addWidget(new ExampleTile(texts.rowSymbol, m_scale));
    // The product's name is never translated.
    const QString name = texts.rowName == u"Talvenora Quive" ? texts.rowName : L10n::show(texts.rowName);
    line->addWidget(new PortalText(name, systemFont(13 * m_scale, QFont::Medium), Hub::ink()), 1);
    line->addSpacing(6);
    line->addWidget(new ExampleSwitch(false, m_scale));
    line->addWidget(new OnboardingIcon(u"arrow.right"_s, 11 * m_scale, Hub::helper()));
    line->addWidget(new ExampleSwitch(true, m_scale));
    column->addWidget(plate);
    return rows;
}

bool SetupSettingsExample::event(QEvent* event)
{
    // One element for assistive technologies: the drawing's parts are not
    // reachable by the keyboard either.
    if (event->type() == QEvent::ChildPolished)
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->setFocusPolicy(Qt::NoFocus);
    return QWidget::event(event);
}

void SetupSettingsExample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, Hub::card().resolve(this));
    painter.setPen(QPen(Hub::line2().resolve(this), 1));
    painter.drawPath(shape);
}
