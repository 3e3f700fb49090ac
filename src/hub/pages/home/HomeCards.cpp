#include "hub/pages/home/HomeCards.h"

#include "hub/pages/home/HomeModels.h"
#include "hub/pages/home/WhyPausedPopover.h"
#include "product/L10n.h"
#include "ui/containers/PortalCard.h"
#include "ui/containers/PortalPanel.h"
#include "ui/environment/PortalScrollAnchor.h"
#include "ui/controls/BigKeyCap.h"
#include "ui/controls/KeyCaps.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/layout/PortalFlowLayout.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A small glyph on a rounded tile (the setup rows' icons, the learning tile).
class GlyphTile final : public QWidget {
public:
    GlyphTile(QString glyph, double side, double glyphSize, double radius, Portal::Token fill, Portal::Token ink,
              bool edged)
        : m_glyph(std::move(glyph))
        , m_glyphSize(glyphSize)
        , m_radius(radius)
        , m_fill(fill)
        , m_ink(ink)
        , m_edged(edged)
    {
        setFixedSize(int(side), int(side));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace Portal;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(shape, color(m_fill).resolve(this));
        if (m_edged) {
            painter.setPen(QPen(color(Tokens::line).resolve(this), 1));
            painter.drawPath(shape);
        }
        const double inset = (width() - m_glyphSize) / 2;
        PortalGlyph::paint(painter, m_glyph, QRectF(inset, inset, m_glyphSize, m_glyphSize),
                           color(m_ink).resolve(this));
    }

private:
    QString m_glyph;
    double m_glyphSize;
    double m_radius;
    Portal::Token m_fill;
    Portal::Token m_ink;
    bool m_edged;
};

// One setup row: the whole row is the button, hovered on a rounded fill.
class SetupRow final : public QAbstractButton {
public:
    explicit SetupRow(const HomeSetupItem& item)
        : m_hover(new PortalHoverState(this))
    {
        using namespace Portal;
        setObjectName(u"home-setup-"_s + item.id);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        const QString value = item.valueIsShown ? item.value : L10n::show(item.value);
        setAccessibleName(L10n::show(L10n::show(item.caption) + u": "_s + value));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(9);
        row->addWidget(new GlyphTile(item.glyph, 26, 12.5, 8, Tokens::card, Tokens::ink2, true), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* caption = new PortalText(L10n::show(item.caption), HubFont::make(11.5), color(Tokens::ink3));
        caption->setLineLimit(2);
        texts->addWidget(caption);
        texts->addWidget(new PortalText(value, HubFont::make(13), color(Tokens::ink1)));
        row->addLayout(texts, 1);
        auto* chevron = new GlyphTile(u"chevron-right"_s, 12, 10, 0, Tokens::cardEdge, Tokens::ink4, false);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_hover->hovered())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, Portal::color(Portal::Tokens::hover).resolve(this));
    }

private:
    PortalHoverState* m_hover;
};

}

namespace HomeCards {

QWidget* titleBlock(const HomeHeadline& headline)
{
    using namespace Portal;
    auto* block = new QWidget;
    block->setObjectName(u"home-title-block"_s);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 26);
    column->setSpacing(8);
    if (headline.title.pressAndSpeakKey) {
        // On a narrow page the key cap and "and speak." wrap instead of shrinking.
        auto* title = new QWidget;
        title->setObjectName(u"home-title"_s);
        auto* flow = new PortalFlowLayout(title, 12, 0);
        auto* press = new PortalText(L10n::show(HomeHeadline::press), TextStyle::homeTitle, color(Tokens::ink1));
        press->setLineLimit(1);
        flow->addWidget(press);
        flow->addWidget(new BigKeyCap(*headline.title.pressAndSpeakKey));
        auto* speak = new PortalText(L10n::show(HomeHeadline::andSpeak), TextStyle::homeTitle, color(Tokens::ink1));
        speak->setLineLimit(1);
        flow->addWidget(speak);
        title->setAccessibleName(L10n::show(HomeHeadline::press) + u' ' + *headline.title.pressAndSpeakKey + u' '
                                 + L10n::show(HomeHeadline::andSpeak));
        column->addWidget(title);
    } else {
        auto* title = new PortalText(L10n::show(headline.title.text), TextStyle::homeTitle, color(Tokens::ink1));
        title->setObjectName(u"home-title"_s);
        column->addWidget(title);
    }
    auto* sub = new PortalText(L10n::show(headline.sub), TextStyle::lead, color(Tokens::ink3));
    sub->setObjectName(u"home-subtitle"_s);
    column->addWidget(sub);
    return block;
}

QWidget* sideHeading(const QString& title)
{
    auto* heading
        = new PortalText(L10n::show(title), HubFont::make(12, QFont::Medium), Portal::color(Portal::Tokens::ink3));
    heading->setContentsMargins(8, 6, 8, 6);
    return heading;
}

QWidget* setupCard(const QList<HomeSetupItem>& items, std::function<void(SettingsSection)> open,
                   std::function<void()> checkSetup)
{
    PortalPanel::Options options;
    options.radius = Portal::Radius::sideCard;
    options.spacing = 0;
    auto* card = new PortalPanel(options);
    card->setObjectName(u"home-setup"_s);
    card->content()->addWidget(sideHeading(HomeSetup::heading));
    for (const HomeSetupItem& item : items) {
        auto* row = new SetupRow(item);
        const SettingsSection section = item.section;
        QObject::connect(row, &QAbstractButton::clicked, row, [open, section] { open(section); });
        card->content()->addWidget(row);
    }
    auto* check = new PortalLink(L10n::show(HomeSetup::checkSetup) + u" ›"_s, true);
    check->setObjectName(u"home-setup-check"_s);
    check->setAccessibleName(L10n::show(HomeSetup::checkSetup));
    check->setContentsMargins(8, 4, 8, 2);
    QObject::connect(check, &QAbstractButton::clicked, check, [checkSetup] { checkSetup(); });
    card->content()->addWidget(check, 0, Qt::AlignLeft);
    return card;
}

QWidget* shortcutsCard(const QList<HomeShortcutRow>& rows)
{
    PortalPanel::Options options;
    options.radius = Portal::Radius::sideCard;
    options.spacing = 0;
    auto* card = new PortalPanel(options);
    card->setObjectName(u"home-shortcuts"_s);
    card->content()->addWidget(sideHeading(HomeShortcuts::heading));
    for (const HomeShortcutRow& row : rows) {
        auto* view = new QWidget;
        auto* column = new QVBoxLayout(view);
        column->setContentsMargins(8, 7, 8, 9);
        column->setSpacing(6);
        column->addWidget(
            new PortalText(L10n::show(row.label), HubFont::make(12), Portal::color(Portal::Tokens::ink2)));
        column->addWidget(
            new KeyCaps(row.keys, std::nullopt, row.caption ? std::optional(L10n::show(*row.caption)) : std::nullopt));
        card->content()->addWidget(view);
    }
    return card;
}

QWidget* learningCard(const HomeLearning::State& state, LearningActions actions)
{
    using namespace Portal;
    PortalCard::Options options;
    options.padding = QMargins(16, 14, 16, 14);
    auto* card = new PortalCard(options);
    card->setObjectName(HomeLayout::learningAnchor);
    PortalScrollAnchor::attach(card, HomeLayout::learningAnchor);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new GlyphTile(u"sparkles"_s, 36, 16, 10, Tokens::mintSoft, Tokens::mint, false), 0,
                   Qt::AlignVCenter);

    const auto texts = [](const QString& title, const std::optional<QString>& body) {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(new PortalText(L10n::show(title), HubFont::make(16, QFont::DemiBold), color(Tokens::ink1)));
        if (body)
            column->addWidget(new PortalText(L10n::show(*body), HubFont::make(13), color(Tokens::ink3)));
        return block;
    };
    PortalPill* button = nullptr;
    switch (state.kind) {
    case HomeLearning::State::Kind::on: {
        auto* first = new QWidget;
        auto* flow = new PortalFlowLayout(first, 14, 10);
        auto* count = new QWidget;
        auto* countColumn = new QVBoxLayout(count);
        countColumn->setContentsMargins(0, 0, 0, 0);
        countColumn->setSpacing(6);
        auto* value = new QHBoxLayout;
        value->setSpacing(3);
        value->addWidget(new PortalText(QString::number(state.count), TextStyle::learnValue, color(Tokens::ink1)));
        value->addWidget(new PortalText(L10n::show(HomeLearning::unit(state.count)), HubFont::make(13, QFont::Medium),
                                        color(Tokens::ink2)),
                         0, Qt::AlignBottom);
        value->addStretch(1);
        countColumn->addLayout(value);
        countColumn->addWidget(
            new PortalText(L10n::show(HomeLearning::monthLabel), HubFont::make(13), color(Tokens::ink3)));
        count->setMinimumWidth(150);
        flow->addWidget(count);
        for (const QString& chip : state.chips) {
            auto* label = new PortalText(chip, HubFont::make(13), color(Tokens::ink1));
            label->setLineLimit(1);
            label->setObjectName(u"home-learned-chip"_s);
            flow->addWidget(label);
        }
        row->addWidget(first, 1);
        button = new PortalPill(HomeLearning::review, PortalPill::Kind::soft, PortalControlSize::small);
        button->setObjectName(u"home-learning-review"_s);
        QObject::connect(button, &QAbstractButton::clicked, button, [actions] { actions.review(); });
        break;
    }
    case HomeLearning::State::Kind::off:
        row->addWidget(texts(HomeLearning::offTitle, HomeLearning::offBody), 1);
        button = new PortalPill(HomeLearning::turnOn, PortalPill::Kind::soft, PortalControlSize::small);
        button->setObjectName(u"home-learning-turn-on"_s);
        QObject::connect(button, &QAbstractButton::clicked, button, [actions] { actions.turnOn(); });
        break;
    case HomeLearning::State::Kind::paused:
        row->addWidget(texts(HomeLearning::pausedTitle, std::nullopt), 1);
        button = new PortalPill(HomeLearning::whyPaused, PortalPill::Kind::soft, PortalControlSize::small);
        button->setObjectName(u"home-learning-why-paused"_s);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button] { (new WhyPausedPopover(button))->open(); });
        break;
    }
    row->addWidget(button, 0, Qt::AlignVCenter);
    card->content()->addWidget(holder);
    return card;
}

}
