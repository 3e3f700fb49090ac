#include "hub/rail/PortalRail.h"

#include "hub/rail/PortalControllerStatus.h"
#include "hub/rail/PortalRailItem.h"
#include "hub/rail/RailBrandIcon.h"
#include "hub/rail/RailStatusCard.h"
#include "hub/window/Motion.h"
#include "navigation/PreferencesAnchor.h"
#include "navigation/UIState.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/copies/InstalledCopiesMonitor.h"
#include "ui/animation/ClockTween.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalText.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/PortalTextStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The footer row's top rule, which takes no clicks.
class FooterRule final : public QWidget {
public:
    FooterRule()
    {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::line).resolve(this));
    }
};

}

namespace {

constexpr int brandIconSide = 26;

}

PortalRail::PortalRail(const HubContext& context, PortalControllerStatus& status, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_status(status)
    , m_card(new RailStatusCard)
    , m_settings(new IconButton(u"gear"_s, u"Settings"_s, std::nullopt))
    , m_slide(std::make_unique<ClockTween>(context.liveOrTestClock()))
{
    using namespace Portal;
    setObjectName(u"rail"_s);
    setFixedWidth(int(Metrics::railPanel));

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(int(Metrics::railSidePadding), int(Metrics::railTopPadding),
                               int(Metrics::railSidePadding), int(Metrics::railSidePadding));

    auto* brand = new PortalText(SharedProduct::name, TextStyle::brand, color(Tokens::greenText));
    brand->setLineLimit(1);
    auto* brandRow = new QHBoxLayout;
    brandRow->setContentsMargins(8, 4, 8, 18);
    brandRow->setSpacing(9);
    if (RailBrandIcon::available())
        brandRow->addWidget(new RailBrandIcon(brandIconSide), 0, Qt::AlignVCenter);
    brandRow->addWidget(brand, 1, Qt::AlignVCenter);
    column->addLayout(brandRow);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(int(Gap::railNav));
    for (HubPage page : HubPages::railPages) {
        auto* item = new PortalRailItem(page);
        // Also for the page shown: the navigation decides nothing changes.
        connect(item, &QAbstractButton::clicked, this, [this, page] { m_context.ui->showPage(page); });
        m_items.append(item);
        rows->addWidget(item);
    }
    column->addLayout(rows);
    column->addSpacing(16);
    column->addStretch(1);

    m_card->onTitle = [this] { m_context.ui->showPage(HubPage::home); };
    m_card->onFix = [this](RailStatusModel::Fix fix) {
        if (fix == RailStatusModel::Fix::connection)
            m_context.ui->openSettings(SettingsSection::account, PreferencesAnchor::connection);
        else
            m_context.showOnboarding();
    };
    // No updater in this build: the button shows only for a previewed update.
    m_card->onRestart = [] {};
    column->addWidget(m_card);
    column->addSpacing(10);
    column->addWidget(new FooterRule);
    column->addSpacing(8);

    auto* account = new IconButton(u"person-circle"_s, u"Account"_s);
    auto* help = new IconButton(u"question-circle"_s, u"Help"_s);
    account->setObjectName(u"rail-account"_s);
    help->setObjectName(u"rail-help"_s);
    m_settings->setObjectName(u"rail-settings"_s);
    m_settings->setToolTip(m_settings->toolTip() + u" Ctrl+,"_s);
    connect(account, &QAbstractButton::clicked, this,
            [this] { m_context.ui->openSettings(SettingsSection::account, std::nullopt); });
    connect(help, &QAbstractButton::clicked, this,
            [this] { m_context.ui->openSettings(SettingsSection::about, std::nullopt); });
    connect(m_settings, &QAbstractButton::clicked, this, [this] { m_context.ui->openSettings(std::nullopt); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(account);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(m_settings);
    column->addLayout(buttons);

    connect(&m_status, &PortalControllerStatus::changed, this, &PortalRail::refresh);
    if (m_context.copies)
        connect(m_context.copies, &InstalledCopiesMonitor::reportChanged, this, &PortalRail::refresh);
    setPage(HubPage::home);
    refresh();
}

PortalRail::~PortalRail() = default;

void PortalRail::setPage(HubPage page)
{
    const PortalRailItem* before = selectedItem();
    const QRectF from = highlightRect();
    for (PortalRailItem* item : std::as_const(m_items))
        item->setSelected(item->page() == page);
    const PortalRailItem* after = selectedItem();
    if (!before || !after || before == after || !isVisible()) {
        m_slide->stop();
        m_slideFrom.reset();
        update();
        return;
    }
    const PortalEnvironment environment = PortalEnvironment::of(this);
    // Reduced motion: the highlight moves at once rather than travel.
    const auto animation
        = environment.reducesMotion() ? std::nullopt : Portal::animation(Motion::page(), environment.animates, false);
    m_slideFrom = from;
    m_slide->start(animation, [this](double progress) {
        m_slideProgress = progress;
        if (progress >= 1)
            m_slideFrom.reset();
        update();
    });
}

PortalRailItem* PortalRail::selectedItem() const
{
    for (PortalRailItem* item : m_items)
        if (item->isSelected())
            return item;
    return nullptr;
}

QRectF PortalRail::highlightRect() const
{
    const PortalRailItem* item = selectedItem();
    if (!item)
        return {};
    // The row's place now, so a relayout during the slide is followed.
    const QRectF target(item->mapTo(this, QPoint(0, 0)), item->size());
    if (!m_slideFrom)
        return target;
    const double t = m_slideProgress;
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QRectF(QPointF(mix(m_slideFrom->left(), target.left()), mix(m_slideFrom->top(), target.top())),
                  QSizeF(mix(m_slideFrom->width(), target.width()), mix(m_slideFrom->height(), target.height())));
}

void PortalRail::setReadiness(DictationReadiness readiness)
{
    if (m_readiness == readiness)
        return;
    m_readiness = readiness;
    refresh();
}

void PortalRail::setTitleBarInset(double inset)
{
    using namespace Portal;
    QMargins margins = layout()->contentsMargins();
    margins.setTop(int(std::max(Metrics::railTopPadding, inset - Metrics::railInset)));
    layout()->setContentsMargins(margins);
}

void PortalRail::refresh()
{
    const PortalPreviewState& preview = m_context.preview;
    const UpdaterSnapshot updater = preview.updaterOr(m_context.updater);
    m_card->setModel(
        RailStatusModel::make(preview.phase.value_or(m_status.phase()), m_readiness, m_status.finishingInBackground(),
                              m_context.settings->triggerKey().shortName(), m_context.installedVersion, updater));
    const auto copies = preview.installedCopiesOf(m_context.copies);
    m_settings->setBadge(RailStatusModel::gearBadge(updater.updateReady, m_context.connectionConfiguredNow(),
                                                    copies && copies->needsAttention()));
}

void PortalRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Portal::Radius::rail, Portal::Radius::rail);
    painter.fillPath(shape, Portal::color(Portal::Tokens::fillThin).resolve(this));
    const QRectF highlight = highlightRect();
    if (!highlight.isEmpty()) {
        QPainterPath selection;
        selection.addRoundedRect(highlight, Portal::Radius::nav, Portal::Radius::nav);
        painter.fillPath(selection, Portal::color(Portal::Tokens::greenSel).resolve(this));
    }
}
