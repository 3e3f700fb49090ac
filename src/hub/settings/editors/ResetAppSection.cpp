#include "hub/settings/editors/ResetAppSection.h"

#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRow.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalPill.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ResetAppSection::ResetAppSection(bool disabled, std::function<void()> request, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
{
    namespace Copy = SharedProduct::Copy;
    m_button = new PortalPill(Copy::resetAction, PortalPill::Kind::danger, PortalControlSize::small);
    m_button->setObjectName(u"reset-app"_s);
    m_button->setEnabled(!disabled);
    connect(m_button, &QAbstractButton::clicked, this, &ResetAppSection::confirm);
    SettingsKit::column(this)->addWidget(SettingsRow::english(
        Copy::resetTitle, {Copy::resetHelp}, {.stacked = false, .wraps = true}, SettingsControl::resetApp, m_button));
}

void ResetAppSection::confirm()
{
    if (m_confirmation || !m_button->isEnabled())
        return;
    namespace Copy = SharedProduct::Copy;
    auto* box = new QMessageBox(this);
    box->setObjectName(u"reset-app-confirmation"_s);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(L10n::show(Copy::resetConfirmationTitle));
    box->setInformativeText(L10n::show(Copy::resetConfirmation));
    QPushButton* cancel = box->addButton(L10n::show(u"Cancel"_s), QMessageBox::RejectRole);
    QPushButton* reset = box->addButton(L10n::show(Copy::resetConfirmAction), QMessageBox::DestructiveRole);
    // Return cancels: erasing everything takes a deliberate click.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, reset] {
        if (box->clickedButton() == reset)
            m_request();
    });
    m_confirmation = box;
    box->open();
}
