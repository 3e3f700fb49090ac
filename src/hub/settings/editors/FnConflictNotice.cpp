#include "hub/settings/editors/FnConflictNotice.h"

#include "core/time/Clock.h"
#include "core/time/LiveClock.h"
#include "hub/settings/editors/FnConflict.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalBanner.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/Appearance.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The older design's soft green card behind the warning and the guide.
class SoftCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), Hub::radius, Hub::radius);
        painter.fillPath(card, Hub::greenSoft().resolve(Appearances::of(this)));
    }
};

}

FnConflictNotice::FnConflictNotice(Settings& settings, SettingsLook look, Desktop desktop, Clock* clock,
                                   QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_look(look)
    , m_desktop(std::move(desktop))
    , m_clock(clock ? *clock : LiveClock::shared())
    , m_fnAction(m_desktop.fnAction())
{
    setObjectName(u"fn-conflict-notice"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (look == SettingsLook::portal) {
        PortalBanner::Content content;
        content.glyph = u"keyboard"_s;
        content.lines = {FnConflict::warning};
        m_warning = new PortalBanner(PortalBanner::Style::notice, content);
        column->setContentsMargins(0, 6, 0, 6);
        column->addWidget(m_warning);
    } else {
        m_card = new SoftCard;
        auto* inner = new QVBoxLayout(m_card);
        inner->setContentsMargins(12, 12, 12, 12);
        inner->setSpacing(8);
        m_warning = new PortalText(L10n::show(FnConflict::warning), HubFont::make(SharedProduct::Metrics::helperSize),
                                   Hub::helper());
        inner->addWidget(m_warning);
        auto* toggle = new QToolButton;
        toggle->setObjectName(u"fn-setup-guide-toggle"_s);
        toggle->setText(L10n::show(u"Fn setup guide"_s));
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setArrowType(Qt::RightArrow);
        toggle->setAutoRaise(true);
        toggle->setCheckable(true);
        toggle->setFont(HubFont::make(13, QFont::Medium));
        toggle->setMinimumHeight(44);
        toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QPalette palette = toggle->palette();
        palette.setColor(QPalette::ButtonText, Hub::green().resolve(Appearances::of(this)));
        toggle->setPalette(palette);
        m_guideToggle = toggle;
        inner->addWidget(toggle);
        connect(toggle, &QToolButton::toggled, this, [this, toggle, inner](bool open) {
            toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            if (open && !m_guide && m_desktop.guide) {
                m_guide = m_desktop.guide();
                inner->addWidget(m_guide);
            }
            if (m_guide)
                m_guide->setVisible(open);
        });
        column->addWidget(m_card);
    }
    connect(&settings, &Settings::triggerKeyChanged, this, &FnConflictNotice::refresh);
    refresh();
    m_timer = m_clock.schedule(refreshInterval, [this] { tick(); });
}

FnConflictNotice::~FnConflictNotice()
{
    m_timer.cancel();
}

bool FnConflictNotice::warning() const
{
    return FnConflict::warns(m_settings.triggerKey(), m_desktop.hasSetting, m_fnAction);
}

void FnConflictNotice::tick()
{
    m_fnAction = m_desktop.fnAction();
    refresh();
    m_timer = m_clock.schedule(refreshInterval, [this] { tick(); });
}

void FnConflictNotice::refresh()
{
    const bool fnTrigger = m_settings.triggerKey().rawValue() == TriggerKey::fn.rawValue();
    const bool warns = warning();
    m_warning->setVisible(warns);
    if (m_look == SettingsLook::portal) {
        // Without a warning the notice takes no room at all.
        const int padding = warns ? 6 : 0;
        layout()->setContentsMargins(0, padding, 0, padding);
    } else {
        m_card->setVisible(fnTrigger);
    }
}
