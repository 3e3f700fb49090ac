#include "hub/settings/SettingsGeneralSection.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsNote.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "hub/window/PortalModalPresenter.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/TranslationLanguage.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/KeyCaps.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalText.h"
#include "ui/type/HubFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString pasteLastTitle = u"Control-Alt-V pastes your last dictation"_s;

QWidget* hbox(int spacing, QList<QWidget*> children, QMargins margins = {})
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    layout->addStretch();
    return box;
}

bool triggerIsFn(const Settings& settings)
{
    return settings.triggerKey().rawValue() == TriggerKey::fn.rawValue();
}

}

QString SettingsGeneralSection::translateHint(const QString& translationLanguage)
{
    return L10n::show(u"Double-press Fn quickly to translate into "_s
                      + TranslationLanguage::find(translationLanguage).name + u"."_s);
}

SettingsGeneralSection::SettingsGeneralSection(const HubContext& context, PortalModalPresenter* modal, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_modal(modal)
{
    Settings& settings = *m_context.settings;
    const SettingsServices& services = m_context.settingsServices;
    m_launchAtLogin = services.launchRequested();
    m_loginNeedsApproval = services.launchNeedsApproval();

    QVBoxLayout* layout = SettingsKit::column(this);
    layout->addWidget(new SettingsSectionHeader(SettingsSection::general));

    auto* shortcut = new SettingsGroup(u"Shortcut"_s, SettingsKit::glyph(u"keyboard"_s));
    // The picker belongs to the trigger keys; without one the row keeps its place empty.
    QWidget* picker = services.shortcutPicker ? services.shortcutPicker() : nullptr;
    shortcut->add(SettingsRow::english(u"Shortcut"_s, {SharedProduct::Copy::shortcutHelp},
                                       {.stacked = false, .wraps = true}, SettingsControl::shortcut, picker));

    auto* hints = new QWidget;
    auto* hintColumn = new QVBoxLayout(hints);
    hintColumn->setContentsMargins(0, 0, 0, 8);
    hintColumn->setSpacing(4);
    m_translateHint = new SettingsNote(QString());
    SettingsDrawnControls::mark(m_translateHint, SettingsControl::shortcutTranslateHint);
    hintColumn->addWidget(m_translateHint);
    hintColumn->addWidget(SettingsNote::english(SharedProduct::Copy::silenceHelp));
    shortcut->add(hints);

    if (services.fnConflictNotice) {
        m_fnNotice = services.fnConflictNotice();
        SettingsDrawnControls::mark(m_fnNotice, SettingsControl::fnConflictNotice);
        shortcut->add(m_fnNotice);
    }

    PortalPill* guide = SettingsKit::makePill(
        u"Open guide"_s, PortalPill::Kind::soft,
        [this] {
            if (m_modal && m_context.settingsServices.fnSetupGuide)
                m_modal->presentSheet(fnGuideSheet, m_context.settingsServices.fnSetupGuide([modal = m_modal] {
                    modal->dismissSheet(fnGuideSheet);
                }));
        },
        u"settings-fn-guide"_s);
    guide->setEnabled(bool(services.fnSetupGuide));
    m_fnGuideRow = SettingsRow::english(
        u"Fn setup guide"_s,
        {u"If Fn opens the emoji picker or another dictation tool, change it in System Settings."_s}, {},
        SettingsControl::fnSetupGuide, guide);
    shortcut->add(m_fnGuideRow);

    m_pasteLast = SettingsKit::makeSwitch(pasteLastTitle, settings.pasteLastShortcut(),
                                          [&settings](bool on) { settings.setPasteLastShortcut(on); });
    m_pasteLast->setObjectName(u"settings-paste-last"_s);
    auto* caps = new KeyCaps({u"Ctrl"_s, u"Alt"_s, u"V"_s});
    caps->setAccessibleName(QString());
    shortcut->add(SettingsRow::english(
        pasteLastTitle,
        {u"Types your most recent dictation into the selected text box again. When there is nothing to paste, the "
         u"keys work as usual."_s},
        {}, SettingsControl::pasteLastShortcut, hbox(12, {caps, m_pasteLast})));
    layout->addWidget(shortcut);

    auto* app = new SettingsGroup(u"App"_s, SettingsKit::glyph(u"slider.horizontal.3"_s));
    m_launch
        = SettingsKit::makeSwitch(u"Launch at login"_s, m_launchAtLogin, [this](bool on) { setLaunchAtLogin(on); });
    m_launch->setObjectName(u"settings-launch-at-login"_s);
    app->add(SettingsRow::english(u"Launch at login"_s,
                                  {u"Keep Talvenora Quive ready after you sign in to your computer."_s}, {},
                                  SettingsControl::launchAtLogin, m_launch));
    m_approval = hbox(12,
                      {SettingsNote::english(u"Allow Talvenora Quive to launch at login in System Settings."_s),
                       SettingsKit::makePill(u"System Settings"_s, PortalPill::Kind::soft,
                                             [this] { m_context.settingsServices.openLoginItems(); })},
                      QMargins(0, 0, 0, 8));
    SettingsDrawnControls::mark(m_approval, SettingsControl::launchApproval);
    app->add(m_approval);
    m_error = new SettingsNote(QString(), Portal::color(Portal::Tokens::flag));
    m_error->setContentsMargins(0, 0, 0, 8);
    SettingsDrawnControls::mark(m_error, SettingsControl::launchError);
    app->add(m_error);

    auto* languageName = new PortalText(L10n::languageName(), HubFont::make(13), Portal::color(Portal::Tokens::ink3));
    languageName->setLineLimit(1);
    app->add(SettingsRow::english(
        u"Interface language"_s, {u"Follows your computer\u2019s language. Restart the app after changing it."_s}, {},
        SettingsControl::interfaceLanguage,
        hbox(10,
             {languageName,
              SettingsKit::makePill(
                  u"Language & Region\u2026"_s, PortalPill::Kind::soft,
                  [this] { m_context.settingsServices.openLanguageSettings(); }, u"interface-language-settings"_s)})));

    auto* preview = new IconButton(SettingsKit::glyph(u"play.circle"_s), u"Preview start and stop sounds"_s);
    connect(preview, &QAbstractButton::clicked, this, [this] { m_context.settingsServices.previewSounds(); });
    m_sound = new PillSelect(u"Sound"_s, {{true, u"Minimal"_s, false}, {false, u"Silent"_s, false}},
                             settings.playSounds(), true);
    connect(m_sound, &PillSelect::chosen, this,
            [&settings](const QVariant& value) { settings.setPlaySounds(value.toBool()); });
    app->add(SettingsRow::english(u"Sound"_s, {SharedProduct::Copy::soundHelp}, {}, SettingsControl::sound,
                                  hbox(6, {preview, m_sound})));
    layout->addWidget(app);

    connect(&settings, &Settings::triggerKeyChanged, this, &SettingsGeneralSection::refresh);
    connect(&settings, &Settings::doubleTapTranslatesChanged, this, &SettingsGeneralSection::refresh);
    connect(&settings, &Settings::translationLanguageChanged, this, &SettingsGeneralSection::refresh);
    connect(&settings, &Settings::pasteLastShortcutChanged, this, &SettingsGeneralSection::refresh);
    connect(&settings, &Settings::playSoundsChanged, this, &SettingsGeneralSection::refresh);
    // Approving the login item happens in the desktop's settings: look again on return.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshLogin();
    });
    refresh();
    showLogin();
}

void SettingsGeneralSection::refresh()
{
    const Settings& settings = *m_context.settings;
    const bool fn = triggerIsFn(settings);
    m_translateHint->setText(translateHint(settings.translationLanguage()));
    m_translateHint->setVisible(fn && settings.doubleTapTranslates());
    if (m_fnNotice)
        m_fnNotice->setVisible(fn);
    m_fnGuideRow->setVisible(fn);
    SettingsKit::show(m_pasteLast, settings.pasteLastShortcut());
    m_sound->setSelection(settings.playSounds());
}

void SettingsGeneralSection::setLaunchAtLogin(bool on)
{
    const std::optional<QString> failure = m_context.settingsServices.setLaunchAtLogin(on);
    m_loginError = failure.value_or(QString());
    // The switch shows what the system holds: back off after a refusal, on while approval waits.
    refreshLogin();
}

void SettingsGeneralSection::refreshLogin()
{
    m_launchAtLogin = m_context.settingsServices.launchRequested();
    m_loginNeedsApproval = m_context.settingsServices.launchNeedsApproval();
    showLogin();
}

void SettingsGeneralSection::showLogin()
{
    SettingsKit::show(m_launch, m_launchAtLogin);
    m_approval->setVisible(m_loginNeedsApproval);
    m_error->setText(L10n::show(m_loginError));
    m_error->setVisible(!m_loginError.isEmpty());
}

void SettingsGeneralSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshLogin();
}
