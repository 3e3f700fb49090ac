#include "hub/rail/HubRail.h"

#include "hub/rail/PortalControllerStatus.h"
#include "hub/rail/PortalRailItem.h"
#include "hub/rail/RailBrandIcon.h"
#include "navigation/UIState.h"
#include "product/L10n.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextRun.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

namespace {

// One page's row: its glyph and title, a green marker and tinted plate when
// selected, a lighter plate while hovered.
class RailItem final : public QAbstractButton {
public:
    explicit RailItem(HubPage page)
        : m_page(page)
        , m_hover(new PortalHoverState(this))
    {
        setObjectName(u"rail-"_s + rawValue(page));
        setText(HubPages::title(page));
        setAccessibleName(text());
        // Checked marks the selected row for assistive technologies; a click
        // never toggles it (the rail decides).
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(int(SharedProduct::Metrics::railRowHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    HubPage page() const { return m_page; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        setChecked(selected);
        update();
    }

protected:
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        QPainterPath plate;
        plate.addRoundedRect(bounds, 4, 4);
        const bool hovering = m_hover->hovered();
        if (m_selected) {
            painter.fillPath(plate, Hub::selection().resolve(this));
            QPainterPath marker;
            marker.addRoundedRect(QRectF(0, 7, 2, bounds.height() - 14), 1, 1);
            painter.fillPath(marker, Hub::green().resolve(this));
        } else if (hovering) {
            QColor fill = Hub::hover().resolve(this);
            fill.setAlphaF(float(fill.alphaF() * m_hover->progress()));
            painter.fillPath(plate, fill);
        }
        const QColor ink = (m_selected || hovering ? Hub::ink() : Hub::helper()).resolve(this);
        PortalGlyph::paint(painter, PortalRailItem::glyphName(m_page),
                           QRectF(12 + 2.5, (bounds.height() - 13) / 2, 13, 13), ink);
        painter.setPen(ink);
        const double left = 12 + 18 + 10;
        PortalTextRun::draw(painter, QRectF(left, 0, bounds.width() - left - 8, bounds.height()),
                            Qt::AlignVCenter | Qt::AlignLeft,
                            HubFont::make(SharedProduct::Metrics::railTypeSize, QFont::Medium), text());
    }

private:
    HubPage m_page;
    PortalHoverState* m_hover;
    bool m_selected = false;
};

// The status line: a dot on its halo and the title.
class StatusLine final : public QAbstractButton {
public:
    StatusLine()
    {
        setObjectName(u"rail-status"_s);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(20);
    }

    void show(const QString& title, bool green)
    {
        setText(L10n::show(title));
        setAccessibleName(L10n::show(u"Status: "_s + title));
        m_green = green;
        update();
    }
    bool green() const { return m_green; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor dot = (m_green ? Hub::green() : Hub::amber()).resolve(this);
        const QPointF centre(6.5, height() / 2.0);
        QColor halo = dot;
        halo.setAlphaF(0.18f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, 6.5, 6.5);
        painter.setBrush(dot);
        painter.drawEllipse(centre, 3.5, 3.5);
        painter.setPen(Hub::ink().resolve(this));
        PortalTextRun::draw(painter, QRectF(13 + 8, 0, width() - 21, height()), Qt::AlignVCenter | Qt::AlignLeft,
                            HubFont::make(12.5, QFont::DemiBold), text());
    }

private:
    bool m_green = false;
};

// The footer's top rule, which takes no clicks.
class Rule final : public QWidget {
public:
    Rule()
    {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Hub::line().resolve(this)); }
};

}

HubRail::HubRail(const HubContext& context, PortalControllerStatus& status, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_controller(status)
    , m_status(new StatusLine)
    , m_restart(new HubPillButton(u"Restart to update"_s, HubPillButton::Kind::secondary, true))
    , m_version(new PortalText(QString(), HubFont::make(11), Hub::helper()))
{
    setObjectName(u"hub-rail"_s);
    setFixedWidth(int(width));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 16);
    column->setSpacing(0);

    auto* brand = new QHBoxLayout;
    brand->setContentsMargins(6, 0, 6, 18);
    brand->setSpacing(9);
    if (RailBrandIcon::available())
        brand->addWidget(new RailBrandIcon(int(SharedProduct::Metrics::brandIconSize)));
    auto* name = new PortalText(SharedProduct::name, HubFont::make(SharedProduct::Metrics::brandSize, QFont::DemiBold),
                                Hub::green());
    name->setLineLimit(1);
    brand->addWidget(name, 1);
    column->addLayout(brand);

    auto* list = new QVBoxLayout;
    list->setSpacing(2);
    for (const HubPageRow& entry : EnumTable<HubPage>::rows) {
        const HubPage page = entry.value;
        auto* row = new RailItem(page);
        connect(row, &QAbstractButton::clicked, this, [this, page] { rowClicked(page); });
        m_rows.append(row);
        list->addWidget(row);
    }
    column->addLayout(list);
    column->addSpacing(16);
    column->addStretch(1);

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(6, 0, 6, 0);
    footer->setSpacing(8);
    footer->addWidget(new Rule);
    connect(m_status, &QAbstractButton::clicked, this, [this] {
        const SettingsTab tab = m_context.ui->tab();
        if (tab != SettingsTab::home && tab != SettingsTab::setup)
            m_context.ui->setTab(SettingsTab::home);
    });
    footer->addWidget(m_status);
    m_restart->setObjectName(u"rail-restart-update"_s);
    connect(m_restart, &QAbstractButton::clicked, this, [this] { m_context.settingsServices.restartToUpdate(); });
    footer->addWidget(m_restart, 0, Qt::AlignLeft);
    m_version->setObjectName(u"rail-installed-version"_s);
    footer->addWidget(m_version);
    column->addLayout(footer);

    connect(m_context.ui, &UIState::tabChanged, this, &HubRail::refresh);
    connect(&m_controller, &PortalControllerStatus::changed, this, &HubRail::refresh);
    refresh();
}

QString HubRail::statusTitle(Phase phase, DictationReadiness readiness, int finishingInBackground)
{
    switch (phase) {
    case Phase::recording:
        return u"Listening"_s;
    case Phase::finishing:
        return u"Transcribing"_s;
    case Phase::processing:
        return u"Finishing your text"_s;
    case Phase::idle:
        break;
    }
    switch (readiness) {
    case DictationReadiness::permissions:
        return u"Permission needed"_s;
    case DictationReadiness::shortcut:
        return u"Shortcut needs attention"_s;
    case DictationReadiness::setup:
        return u"Setup incomplete"_s;
    case DictationReadiness::connection:
        return u"Connection unavailable"_s;
    case DictationReadiness::ready:
        break;
    }
    return finishingInBackground > 0 ? u"Ready \u00b7 finishing previous"_s : u"Ready"_s;
}

bool HubRail::statusIsGreen(Phase phase, DictationReadiness readiness)
{
    return phase != Phase::idle || readiness == DictationReadiness::ready;
}

void HubRail::setReadiness(DictationReadiness readiness)
{
    m_readiness = readiness;
    refresh();
}

HubPage HubRail::currentPage() const
{
    return HubPages::forTab(m_context.ui->tab());
}

void HubRail::rowClicked(HubPage page)
{
    if (page != currentPage())
        m_context.ui->setTab(tab(page));
}

void HubRail::refresh()
{
    const HubPage current = currentPage();
    for (QAbstractButton* row : std::as_const(m_rows)) {
        auto* item = static_cast<RailItem*>(row);
        item->setSelected(item->page() == current);
    }
    const PortalPreviewState& preview = m_context.preview;
    const Phase phase = preview.phase.value_or(m_controller.phase());
    static_cast<StatusLine*>(m_status)
        ->show(statusTitle(phase, m_readiness, m_controller.finishingInBackground()), statusIsGreen(phase, m_readiness));
    const UpdaterSnapshot updater = preview.updaterOr(m_context.updater);
    m_restart->setVisible(updater.updateReady);
    m_restart->setEnabled(updater.canRestartToUpdate);
    m_restart->setToolTip(L10n::show(updater.actionUnavailableReason.value_or(updater.statusText)));
    m_version->setVisible(!updater.updateReady);
    m_version->setText(L10n::show(u"Version "_s + m_context.installedVersion));
}
