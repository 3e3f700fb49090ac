#include "hub/pages/history/SavedRecordingsCard.h"

#include "controller/DictationController.h"
#include "platform/FileReveal.h"
#include "product/L10n.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubCard.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SavedRecordingsCard::SavedRecordingsCard(DictationController& controller, QWidget* parent)
    : SavedRecordingsCard(Actions{.folders = [&controller] { return controller.recoveryRecordingURLs(); },
                                  .busy = [&controller] { return controller.isBusy(); },
                                  .retry = [&controller](const QString& folder) { controller.retryRecording(folder); },
                                  .discard = [&controller] { controller.discardRecovery(); },
                                  .reveal = [](const QString& path) { FileReveal::show(path); }},
                          parent)
{
    connect(&controller, &DictationController::recoveryRecordingURLsChanged, this,
            &SavedRecordingsCard::refreshChoices);
    for (auto changed : {&DictationController::phaseChanged, &DictationController::accountChangingChanged,
                         &DictationController::finishingInBackgroundChanged})
        connect(&controller, changed, this, &SavedRecordingsCard::refresh);
}

SavedRecordingsCard::SavedRecordingsCard(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"history-saved-recordings"_s);
    build();
    refreshChoices();
}

void SavedRecordingsCard::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new HubCard;
    outer->addWidget(card);
    QVBoxLayout* column = card->content();
    column->setSpacing(10);
    m_heading = new PortalText({}, HubFont::make(15, QFont::DemiBold), Hub::ink());
    column->addWidget(m_heading);
    m_title = new PortalText({}, HubFont::make(13), Hub::helper());
    column->addWidget(m_title);
    m_pickerHolder = new QWidget;
    auto* pickerRow = new QHBoxLayout(m_pickerHolder);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pickerHolder);
    m_note = new PortalText({}, HubFont::make(12), Hub::helper());
    column->addWidget(m_note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_retry = new HubPillButton(u"Retry recording"_s, HubPillButton::Kind::primary);
    m_show = new HubPillButton(u"Show file"_s, HubPillButton::Kind::secondary);
    m_discard = new HubPillButton(u"Discard\u2026"_s, HubPillButton::Kind::ghost, true);
    m_retry->setObjectName(u"history-retry-recording"_s);
    m_show->setObjectName(u"history-show-recording"_s);
    m_discard->setObjectName(u"history-discard-recordings"_s);
    connect(m_retry, &QAbstractButton::clicked, this, [this] {
        if (const RecoveryChoice* choice = selectedChoice(); choice && choice->readable)
            m_actions.retry(choice->directory);
    });
    connect(m_show, &QAbstractButton::clicked, this, [this] {
        const RecoveryChoice* choice = selectedChoice();
        if (!choice)
            return;
        const QString audio = QDir(choice->directory).filePath(u"audio.pcm"_s);
        m_actions.reveal(QFileInfo::exists(audio) ? audio : choice->directory);
    });
    connect(m_discard, &QAbstractButton::clicked, this, &SavedRecordingsCard::confirmDiscard);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_show);
    buttons->addWidget(m_discard);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

const RecoveryChoice* SavedRecordingsCard::selectedChoice() const
{
    for (const RecoveryChoice& choice : m_choices)
        if (m_selected && choice.directory == *m_selected)
            return &choice;
    return nullptr;
}

void SavedRecordingsCard::select(const QString& folder)
{
    m_selected = folder;
    refresh();
}

void SavedRecordingsCard::refreshChoices()
{
    m_choices.clear();
    for (const QString& folder : m_actions.folders())
        m_choices.append(RecoveryChoice::describe(folder));
    m_selected = RecoveryChoice::selection(m_choices, m_selected);

    delete m_picker;
    m_picker = nullptr;
    if (m_choices.size() >= 2) {
        QList<PillSelect::Option> options;
        for (const RecoveryChoice& choice : m_choices)
            options.append({.value = choice.directory, .title = choice.title(), .verbatim = true});
        m_picker = new PillSelect(u"Saved recording"_s, options, m_selected.value_or(QString()));
        connect(m_picker, &PillSelect::chosen, this, [this](const QVariant& value) { select(value.toString()); });
        m_pickerHolder->layout()->addWidget(m_picker);
    }
    refresh();
}

void SavedRecordingsCard::refresh()
{
    const bool busy = m_actions.busy();
    const RecoveryChoice* choice = selectedChoice();
    m_heading->setText(
        L10n::show(m_choices.size() == 1 ? u"Your recording is saved"_s : u"Your recordings are saved"_s));
    m_title->setVisible(m_choices.size() < 2 && choice);
    if (choice)
        m_title->setText(choice->title());
    m_pickerHolder->setVisible(m_picker);
    if (m_picker) {
        m_picker->setSelection(m_selected.value_or(QString()));
        m_picker->setEnabled(!busy);
    }
    const bool unreadable = choice && !choice->readable;
    m_note->setText(L10n::show(unreadable ? u"This recording can\u2019t be read. You can still inspect its files."_s
                                          : u"Retry when your connection is ready. Cancelling a retry keeps the "
                                            u"recording."_s));
    m_note->setColour(unreadable ? Hub::amber() : Hub::helper());
    m_retry->setEnabled(!busy && choice && choice->readable);
    m_show->setEnabled(choice);
    m_discard->setEnabled(!busy);
}

void SavedRecordingsCard::confirmDiscard()
{
    if (m_confirmation)
        return;
    auto* box = new QMessageBox(this);
    box->setObjectName(u"history-discard-confirmation"_s);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(L10n::show(u"Discard saved recordings?"_s));
    box->setInformativeText(L10n::show(
        u"This removes all %1 saved recordings waiting to be transcribed."_s.arg(m_actions.folders().size())));
    QPushButton* keep = box->addButton(L10n::show(u"Keep recordings"_s), QMessageBox::RejectRole);
    QPushButton* discard = box->addButton(L10n::show(u"Discard all"_s), QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, discard] {
        if (box->clickedButton() == discard)
            m_actions.discard();
    });
    m_confirmation = box;
    box->open();
}
