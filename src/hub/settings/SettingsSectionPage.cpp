#include "hub/settings/SettingsSectionPage.h"

#include "hub/settings/SettingsAboutSection.h"
#include "hub/settings/SettingsAccountSection.h"
#include "hub/settings/SettingsAdvancedSection.h"
#include "hub/settings/SettingsDictationSection.h"
#include "hub/settings/SettingsGeneralSection.h"
#include "hub/settings/SettingsPrivacySection.h"
#include "hub/settings/SettingsProbes.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalProbeTag.h"
#include "ui/environment/PortalScrollAnchor.h"
#include "ui/environment/PortalSeededScroll.h"
#include "hub/settings/SettingsTranslationSection.h"
#include "hub/window/PortalModalStack.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

QWidget* SettingsSectionPage::makeSection(SettingsSection section, const HubContext& context, PortalModalStack& modal)
{
    switch (section) {
    case SettingsSection::account:
        return new SettingsAccountSection(context);
    case SettingsSection::general:
        return new SettingsGeneralSection(context, &modal);
    case SettingsSection::dictation:
        return new SettingsDictationSection(context, &modal);
    case SettingsSection::translation:
        return new SettingsTranslationSection(context);
    case SettingsSection::privacy:
        return new SettingsPrivacySection(context);
    case SettingsSection::advanced:
        return new SettingsAdvancedSection(context);
    case SettingsSection::about:
        break;
    }
    return new SettingsAboutSection(context, &modal);
}

SettingsSectionPage::SettingsSectionPage(SettingsSection section, const HubContext& context, PortalModalStack& modal,
                                         QWidget* parent)
    : QScrollArea(parent)
    , m_section(section)
    , m_modal(modal)
    , m_view(makeSection(section, context, modal))
{
    setObjectName(SettingsProbes::content);
    PortalProbeTag::attach(this, SettingsProbes::content, std::nullopt, SettingsProbes::dialog);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(32, 26, 32, 36);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addStretch();
    setWidget(padded);
    // The scroll area fills the widget it is given; the dialog paints the background.
    padded->setAutoFillBackground(false);
    scrollToAnchor();
}

void SettingsSectionPage::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    applySeed();
    scrollToAnchor();
}

void SettingsSectionPage::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    applySeed();
}

void SettingsSectionPage::applySeed()
{
    const std::optional<QString>& anchor = PortalEnvironment::of(this).pageSeed.settingsScrollAnchor;
    PortalSeededScroll::apply(this, m_active ? anchor : std::nullopt);
}

void SettingsSectionPage::scrollToAnchor()
{
    if (!m_active)
        return;
    const auto anchor = m_modal.navigation().anchor;
    if (!anchor || SettingsSections::section(anchor) != m_section)
        return;
    // After the page is laid out: the next turn of the main queue.
    QPointer<SettingsSectionPage> self(this);
    QTimer::singleShot(0, this, [self, name = *anchor] {
        // Another request of the same turn may have scrolled to it already.
        if (!self || self->m_modal.navigation().anchor != name)
            return;
        if (QWidget* target = PortalScrollAnchor::find(self->widget(), name)) {
            self->widget()->adjustSize();
            self->verticalScrollBar()->setValue(target->mapTo(self->widget(), QPoint(0, 0)).y());
        }
        self->m_modal.consumeAnchor();
    });
}
