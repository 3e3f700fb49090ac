#include "hub/settings/keys/KeyField.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsKeyRowLayout.h"
#include "llm/KeyVerifier.h"
#include "product/Keychain.h"
#include "product/L10n.h"
#include "product/SharedProduct.h"
#include "ui/controls/PortalField.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubField.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/Hub.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Waits for the key store's answer and hands it on while `alive` holds.
template <typename T, typename Done>
QCoro::Task<void> whenReady(std::weak_ptr<bool> alive, QFuture<T> future, Done done)
{
    T value = co_await future;
    if (!alive.expired())
        done(std::move(value));
}

QCoro::Task<void> whenVerified(std::weak_ptr<bool> alive, QCoro::Task<KeyVerification> checking,
                               std::function<void(const KeyVerification&)> done)
{
    const KeyVerification result = co_await checking;
    if (!alive.expired())
        done(result);
}

}

KeyField::KeyField(KeyFieldTarget target, SettingsLook look, KeyFieldServices services, QWidget* parent)
    : QWidget(parent)
    , m_target(std::move(target))
    , m_look(look)
    , m_services(std::move(services))
{
    setObjectName(u"key-field-"_s + m_target.account);
    build();
    refresh();
}

KeyField::~KeyField()
{
    // A field that goes leaves no stale unsaved mark behind.
    if (m_reportedUnsaved)
        m_services.setUnsaved(false);
}

Keychain& KeyField::keys() const
{
    return m_services.keys ? *m_services.keys : Keychain::shared();
}

QWidget* KeyField::titleRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_look == SettingsLook::portal ? 8 : 6);
    PortalText* title = nullptr;
    if (m_look == SettingsLook::hub) {
        title = new PortalText(L10n::show(m_target.title), HubFont::make(13, QFont::DemiBold), Hub::ink());
        m_required = new PortalText(L10n::show(u"Required"_s), HubFont::make(11), Hub::amber());
        m_unsaved = new PortalText(L10n::show(u"Unsaved changes"_s), HubFont::make(11), Hub::amber());
    } else {
        title = new PortalText(L10n::show(m_target.title), Portal::TextStyle::settingTitle,
                               Portal::color(Portal::Tokens::ink1));
        m_required = new PortalText(L10n::show(u"Required"_s), HubFont::make(12, QFont::Medium),
                                    Portal::color(Portal::Tokens::amber));
        m_unsaved
            = new PortalText(L10n::show(u"Unsaved changes"_s), HubFont::make(12), Portal::color(Portal::Tokens::amber));
    }
    for (PortalText* text : {title, m_required, m_unsaved})
        text->setWordWrap(false);
    layout->addWidget(title);
    layout->addWidget(m_required);
    layout->addStretch(1);
    if (m_look == SettingsLook::portal)
        layout->addSpacing(8);
    layout->addWidget(m_unsaved);
    return row;
}

void KeyField::build()
{
    const bool hub = m_look == SettingsLook::hub;
    auto* column = new QVBoxLayout(this);
    const int padding = hub ? 6 : int(Portal::Metrics::rowVerticalPadding);
    column->setContentsMargins(0, padding, 0, padding);
    column->setSpacing(hub ? 8 : 6);
    column->addWidget(titleRow());

    if (hub)
        m_field = new HubField;
    else
        m_field = new PortalField;
    m_field->setObjectName(u"key-field-input-"_s + m_target.account);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(L10n::show(u"Paste your "_s + m_target.title + u" key"_s));
    m_field->setAccessibleName(L10n::show(m_target.title + u" API key"_s));
    connect(m_field, &QLineEdit::textEdited, this, &KeyField::edited);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { commit(false); });

    auto makeButton = [hub](const QString& title, bool primary) -> QAbstractButton* {
        if (hub)
            return new HubPillButton(title, primary ? HubPillButton::Kind::primary : HubPillButton::Kind::secondary,
                                     true);
        return new PortalPill(title, PortalPill::Kind::soft, PortalControlSize::small);
    };
    m_reveal = makeButton(u"Show"_s, false);
    m_paste = makeButton(u"Paste"_s, false);
    m_commit = makeButton(u"Save"_s, false);
    m_verify = makeButton(u"Verify"_s, true);
    m_reveal->setObjectName(u"key-field-reveal-"_s + m_target.account);
    m_paste->setObjectName(u"key-field-paste-"_s + m_target.account);
    m_commit->setObjectName(u"key-field-save-"_s + m_target.account);
    m_verify->setObjectName(u"key-field-verify-"_s + m_target.account);
    connect(m_reveal, &QAbstractButton::clicked, this, &KeyField::toggleReveal);
    connect(m_paste, &QAbstractButton::clicked, this, &KeyField::paste);
    connect(m_commit, &QAbstractButton::clicked, this, [this] { commit(false); });
    connect(m_verify, &QAbstractButton::clicked, this, [this] { commit(true); });

    if (hub) {
        column->addWidget(m_field);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addWidget(m_reveal);
        buttons->addWidget(m_paste);
        buttons->addStretch(1);
        buttons->addWidget(m_commit);
        buttons->addWidget(m_verify);
        column->addLayout(buttons);
    } else {
        auto* keyRow = new QWidget;
        auto* layout = new SettingsKeyRowLayout({.spacing = 6, .lineSpacing = 8, .minimumFieldWidth = 170}, keyRow);
        for (QWidget* part : std::initializer_list<QWidget*>{m_field, m_reveal, m_paste, m_commit, m_verify})
            layout->addWidget(part);
        column->addWidget(keyRow);
    }

    PortalText* help = nullptr;
    if (hub) {
        help
            = new PortalText(L10n::show(m_target.help), HubFont::make(SharedProduct::Metrics::helperSize), Hub::helper());
        m_status = new PortalText({}, HubFont::make(SharedProduct::Metrics::helperSize), Hub::green());
    } else {
        help = new PortalText(L10n::show(m_target.help), Portal::TextStyle::secondary,
                              Portal::color(Portal::Tokens::ink3));
        help->setMaximumTextWidth(Portal::Metrics::rowHelpMaxWidth);
        m_status = new PortalText({}, Portal::TextStyle::secondary, Portal::color(Portal::Tokens::greenText));
    }
    m_status->setObjectName(u"key-field-status-"_s + m_target.account);
    m_status->setSelectable(true);
    column->addWidget(help);
    column->addWidget(m_status);
}

void KeyField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void KeyField::load()
{
    if (m_model.loaded() || m_loading)
        return;
    m_loading = true;
    // The stored key only: a key from the environment is not shown.
    whenReady(m_alive, keys().getAsync(m_target.account), [this](std::optional<QString> stored) {
        m_loading = false;
        const QString typed = m_model.text();
        m_model.load(stored);
        // Whatever was typed while the store answered stays the draft.
        if (!typed.isEmpty())
            m_model.setText(typed);
        m_field->setText(m_model.text());
        refresh();
    });
}

void KeyField::edited(const QString& text)
{
    m_model.setText(text);
    refresh();
}

void KeyField::commit(bool verify)
{
    const KeyFieldModel::CommitPlan plan = m_model.commit(verify);
    if (m_field->text() != m_model.text())
        m_field->setText(m_model.text());
    if (plan.write)
        write(*plan.write, verify);
    else if (plan.verify)
        runVerify(*plan.verify);
    refresh();
}

void KeyField::write(QString key, bool verify)
{
    whenReady(m_alive, keys().setAsync(m_target.account, key), [this, key, verify](bool ok) {
        const std::optional<QString> next = m_model.written(key, ok, verify);
        if (ok)
            m_services.retryProviders();
        if (next)
            runVerify(*next);
        refresh();
    });
}

void KeyField::runVerify(const QString& key)
{
    m_model.startVerify(m_target.title);
    refresh();
    QCoro::Task<KeyVerification> checking = m_services.verify
        ? m_services.verify(m_target.account, key)
        : KeyVerifier::verify(m_target.account, key, *m_services.settings);
    whenVerified(m_alive, std::move(checking), [this, key](const KeyVerification& result) {
        const auto outcome = m_model.finishVerify(key, result.accepted(), result.text());
        if (outcome == KeyFieldModel::VerifyOutcome::accepted)
            m_services.retryProviders();
        refresh();
    });
}

void KeyField::paste()
{
    std::optional<QString> clipboard;
    if (m_services.clipboardText) {
        clipboard = m_services.clipboardText();
    } else if (const QClipboard* board = QGuiApplication::clipboard()) {
        const QString text = board->text();
        if (!text.isEmpty())
            clipboard = text;
    }
    if (m_model.paste(clipboard)) {
        m_field->setText(m_model.text());
        m_field->setFocus(Qt::OtherFocusReason);
    }
    refresh();
}

void KeyField::toggleReveal()
{
    m_model.toggleReveal();
    m_field->setEchoMode(m_model.reveal() ? QLineEdit::Normal : QLineEdit::Password);
    // The field keeps the focus once the switch has been drawn.
    QPointer<QLineEdit> field = m_field;
    QTimer::singleShot(0, this, [field] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
    refresh();
}

void KeyField::refresh()
{
    m_required->setVisible(m_model.showsRequired(m_target.required));
    m_unsaved->setVisible(m_model.draftChanged());
    m_reveal->setText(L10n::show(m_model.reveal() ? u"Hide"_s : u"Show"_s));
    m_commit->setText(L10n::show(m_model.commitTitle()));
    m_commit->setEnabled(m_model.canCommit());
    m_verify->setText(L10n::show(m_model.verifyTitle()));
    m_verify->setEnabled(m_model.canVerify());
    for (QAbstractButton* button : {m_reveal, m_commit, m_verify})
        button->updateGeometry();
    m_status->setVisible(!m_model.status().isEmpty());
    m_status->setText(L10n::show(m_model.status()));
    if (m_look == SettingsLook::hub)
        m_status->setColour(m_model.statusOK() ? Hub::green() : Hub::flag());
    else
        m_status->setColour(Portal::color(m_model.statusOK() ? Portal::Tokens::greenText : Portal::Tokens::flag));
    const bool unsaved = m_model.draftChanged();
    SettingsDrawnControls::setDraftPending(this, unsaved);
    if (unsaved != m_reportedUnsaved) {
        m_reportedUnsaved = unsaved;
        m_services.setUnsaved(unsaved);
    }
}
