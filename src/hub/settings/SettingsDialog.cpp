#include "hub/settings/SettingsDialog.h"

#include "controller/DictationController.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsNavItem.h"
#include "hub/settings/SettingsProbes.h"
#include "ui/environment/PortalProbeTag.h"
#include "hub/settings/SettingsSectionPage.h"
#include "hub/window/PortalModalStack.h"
#include "product/L10n.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Resources of a static library are registered by hand; the dialog may be
// drawn without the window that usually does it.
static void loadHubIcons()
{
    Q_INIT_RESOURCE(hub);
}

namespace {

// The dialog's outline: the window clips the dialog to it, so nothing here
// paints past the rounded corners.
QPainterPath outline(const QWidget* dialog)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(dialog->rect()), Portal::Radius::dialog, Portal::Radius::dialog);
    return path;
}

// The section list's column, on the thin fill.
class NavColumn final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = outline(parentWidget()).translated(-pos());
        QPainterPath column;
        column.addRect(QRectF(rect()));
        painter.fillPath(shape.intersected(column), Portal::color(Portal::Tokens::fillThin).resolve(this));
    }
};

}

SettingsDialog::SettingsDialog(const HubContext& context, PortalModalStack& modal, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_modal(modal)
    , m_content(new QWidget)
    , m_close(new IconButton(SettingsKit::glyph(u"xmark"_s), u"Close settings"_s))
    , m_section(modal.navigation().section)
    , m_anchorRequest(modal.navigation().anchorRequest)
    , m_draftRefusals(modal.draftRefusals())
{
    static const bool loaded = (loadHubIcons(), true);
    Q_UNUSED(loaded);
    setObjectName(SettingsProbes::dialog);
    setAccessibleName(L10n::show(u"Settings"_s));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* nav = new NavColumn;
    nav->setAccessibleName(L10n::show(u"Settings"_s));
    nav->setFixedWidth(int(Portal::Metrics::dialogNavWidth));
    auto* list = new QVBoxLayout(nav);
    list->setContentsMargins(10, 20, 10, 20);
    list->setSpacing(int(Portal::Gap::railNav));
    QFont headingFont = HubFont::make(11.5, QFont::DemiBold);
    headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 11.5 * 0.01);
    auto* heading = new PortalText(L10n::show(u"Settings"_s), headingFont, Portal::color(Portal::Tokens::ink3));
    heading->setContentsMargins(10, 0, 10, 8);
    list->addWidget(heading);
    for (SettingsSection section : allCases<SettingsSection>()) {
        auto* item = new SettingsNavItem(section);
        PortalProbeTag::attach(item, u"settings-nav-"_s + rawValue(section),
                               u"settings-nav"_s, SettingsProbes::dialog);
        connect(item, &QAbstractButton::clicked, this, [this, section] { m_modal.select(section); });
        item->onArrow = [this](int offset) { return move(offset); };
        m_items.emplace(section, item);
        list->addWidget(item);
    }
    list->addStretch();
    layout->addWidget(nav);

    m_content->setObjectName(u"settings-content-area"_s);
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    layout->addWidget(m_content, 1);

    m_close->setObjectName(u"settings-close"_s);
    PortalProbeTag::attach(m_close, u"settings-close"_s, std::nullopt, SettingsProbes::dialog);
    m_close->setParent(this);
    m_close->show();
    connect(m_close, &QAbstractButton::clicked, this,
            [this] { m_modal.requestCloseTop(PortalCloseReason::closeButton); });

    connect(&m_modal, &PortalModalStack::changed, this, &SettingsDialog::follow);
    if (m_section == SettingsSection::account) {
        m_account = new SettingsSectionPage(SettingsSection::account, m_context, m_modal);
        stack->addWidget(m_account);
    }
    showSection(m_section);
}

SettingsDialog::~SettingsDialog()
{
    stopMicTest();
}

SettingsSectionPage* SettingsDialog::currentPage() const
{
    return m_section == SettingsSection::account ? m_account : m_page.data();
}

bool SettingsDialog::move(int offset)
{
    const auto sections = allCases<SettingsSection>();
    const int current
        = int(std::find(sections.begin(), sections.end(), m_modal.navigation().section) - sections.begin());
    if (current >= int(sections.size()))
        return false;
    const int target = std::clamp(current + offset, 0, int(sections.size()) - 1);
    if (sections[std::size_t(target)] != sections[std::size_t(current)]) {
        m_modal.select(sections[std::size_t(target)]);
        m_items.at(sections[std::size_t(target)])->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void SettingsDialog::follow()
{
    const PortalNavigation& navigation = m_modal.navigation();
    if (navigation.section != m_section) {
        stopMicTest();
        const bool navFocused
            = std::any_of(m_items.begin(), m_items.end(), [](const auto& entry) { return entry.second->hasFocus(); });
        m_section = navigation.section;
        showSection(m_section);
        if (navFocused)
            m_items.at(m_section)->setFocus(Qt::TabFocusReason);
    }
    if (m_modal.draftRefusals() != m_draftRefusals) {
        m_draftRefusals = m_modal.draftRefusals();
        // The unsaved text is on the Account page: go back to it.
        if (m_account && m_section != SettingsSection::account
            && SettingsDrawnControls::draftPending(m_account->widget()))
            m_modal.select(SettingsSection::account);
    }
    if (navigation.anchorRequest != m_anchorRequest) {
        m_anchorRequest = navigation.anchorRequest;
        if (SettingsSectionPage* page = currentPage())
            page->scrollToAnchor();
    }
}

void SettingsDialog::showSection(SettingsSection section)
{
    for (auto& [itemSection, item] : m_items)
        item->setSelected(itemSection == section);
    auto* stack = static_cast<QVBoxLayout*>(m_content->layout());
    // Every section but Account is built afresh on each visit.
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
    }
    if (section == SettingsSection::account) {
        if (!m_account) {
            m_account = new SettingsSectionPage(SettingsSection::account, m_context, m_modal);
            stack->addWidget(m_account);
        }
        m_account->show();
        m_account->setEnabled(true);
        m_account->setActive(true);
    } else {
        if (m_account) {
            // Kept alive behind the others, but out of reach and unreported.
            m_account->setActive(false);
            m_account->setEnabled(false);
            m_account->hide();
        }
        m_page = new SettingsSectionPage(section, m_context, m_modal);
        stack->addWidget(m_page);
        m_page->show();
    }
    m_close->raise();
}

void SettingsDialog::stopMicTest()
{
    if (DictationController* controller = m_context.controller)
        controller->stopMicTest();
}

void SettingsDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize hint = m_close->sizeHint();
    m_close->setGeometry(width() - 12 - hint.width(), 12, hint.width(), hint.height());
    m_close->raise();
}

void SettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(this), Portal::color(Portal::Tokens::card).resolve(this));
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_focusPlaced)
        return;
    m_focusPlaced = true;
    // Keyboard focus starts on the selected section, once the dialog is on screen.
    QPointer<SettingsDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_items.at(self->m_section)->setFocus(Qt::OtherFocusReason);
    });
}
