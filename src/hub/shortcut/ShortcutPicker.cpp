#include "hub/shortcut/ShortcutPicker.h"

#include "controller/DictationController.h"
#include "hub/shortcut/ShortcutCaptureField.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "trigger/HotkeyMonitor.h"
#include "ui/controls/KeyCaps.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/HubFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

ShortcutPickerModel::Dependencies dependencies(Settings& settings, const QPointer<DictationController>& controller,
                                               HotkeyMonitor* hotkey)
{
    return {.settings = &settings,
            .hotkey = hotkey,
            .isBusy = [controller] { return controller && controller->isBusy(); },
            .checkAvailability = {}};
}

}

ShortcutPicker::ShortcutPicker(Settings& settings, DictationController* controller, HotkeyMonitor* hotkey,
                               QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_model(dependencies(settings, m_controller, hotkey))
{
    namespace Copy = SharedProduct::Copy;
    setObjectName(u"shortcut-picker"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_row = new QHBoxLayout;
    m_row->setSpacing(12);
    m_change = new PortalPill(Copy::shortcutChange, PortalPill::Kind::soft, PortalControlSize::small);
    m_change->setObjectName(u"shortcut-change"_s);
    m_row->addWidget(m_change, 0, Qt::AlignVCenter);
    m_row->addStretch(1);
    column->addLayout(m_row);
    showTrigger();

    m_help
        = new PortalText(L10n::show(Copy::shortcutCaptureHelp), HubFont::make(13), Portal::color(Portal::Tokens::ink3));
    column->addWidget(m_help);
    m_field = new ShortcutCaptureField;
    column->addWidget(m_field);
    m_error = new PortalText(QString(), HubFont::make(13), Portal::color(Portal::Tokens::flag));
    m_error->setObjectName(u"shortcut-error"_s);
    column->addWidget(m_error);

    m_actions = new QWidget;
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_cancel = new PortalPill(u"Cancel"_s, PortalPill::Kind::soft, PortalControlSize::small);
    m_cancel->setObjectName(u"shortcut-cancel"_s);
    m_save = new PortalPill(u"Save"_s, PortalPill::Kind::green, PortalControlSize::small);
    m_save->setObjectName(u"shortcut-save"_s);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    actions->addStretch(1);
    column->addWidget(m_actions);

    m_model.onChange = [this] { showState(); };
    m_field->onKey = [this](const KeyboardEvent& event) { return m_model.fieldKey(event); };
    m_field->onFocusLost = [this] { m_model.fieldLostFocus(); };
    connect(m_change, &QAbstractButton::clicked, this, &ShortcutPicker::change);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_model.close(); });
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_model.save(); });
    connect(&settings, &Settings::triggerKeyChanged, this, [this] { showTrigger(); });
    if (controller) {
        for (auto signal : {&DictationController::phaseChanged, &DictationController::accountChangingChanged,
                            &DictationController::finishingInBackgroundChanged})
            connect(controller, signal, this, [this] { showState(); });
    }
    // Another application taking the keyboard ends choosing, so dictation
    // is not left paused behind the user's back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_model.isEditing())
            m_model.close();
    });
    showState();
}

ShortcutPicker::~ShortcutPicker()
{
    // The model resumes the monitor as it goes; nothing may be shown then.
    m_model.onChange = nullptr;
}

void ShortcutPicker::change()
{
    if (!m_model.canChange())
        return;
    m_model.change();
    m_field->setFocus(Qt::OtherFocusReason);
}

void ShortcutPicker::showTrigger()
{
    const QString name = m_model.currentShortName();
    if (m_caps && name == m_shownTrigger)
        return;
    m_shownTrigger = name;
    auto* caps = new KeyCaps({name});
    caps->setObjectName(u"shortcut-current"_s);
    if (m_caps) {
        m_row->replaceWidget(m_caps, caps);
        delete m_caps;
    } else {
        m_row->insertWidget(0, caps, 0, Qt::AlignVCenter);
    }
    m_caps = caps;
}

void ShortcutPicker::showState()
{
    const bool editing = m_model.isEditing();
    const bool fieldHadFocus = m_field->hasFocus();
    m_change->setEnabled(m_model.canChange());
    m_help->setVisible(editing);
    m_field->setVisible(editing);
    m_field->setText(m_model.fieldText());
    m_field->setValue(m_model.candidate() ? m_model.candidate()->shortName() : QString());
    // Refusals are looked up as they are shown, in the language of the moment.
    m_error->setText(m_model.error().isEmpty() ? QString() : L10n::show(m_model.error()));
    m_error->setVisible(editing && !m_model.error().isEmpty());
    m_actions->setVisible(editing);
    m_save->setEnabled(m_model.canSave());
    // The keyboard goes back to where choosing started rather than wherever
    // hiding the field would send it.
    if (fieldHadFocus && !editing)
        m_change->setFocus(Qt::OtherFocusReason);
}

bool ShortcutPicker::event(QEvent* event)
{
    // Escape while choosing belongs to the picker, not to the window around
    // it (which would close the page).
    if (event->type() == QEvent::ShortcutOverride && m_model.isEditing()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ShortcutPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_model.isEditing()) {
        m_model.close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShortcutPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Moved to a rebuilt card while choosing: the keys go to the field again.
    if (std::exchange(m_refocus, false) && m_model.isEditing())
        m_field->setFocus(Qt::OtherFocusReason);
}

void ShortcutPicker::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refocus = m_model.isEditing() && window()->focusWidget() == m_field;
    // Out of sight ends choosing. A host that only moves the picker to a
    // rebuilt card hides it and has it shown again through the event queue
    // (a widget added to a shown layout appears a turn later), so the check
    // waits behind that turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!isVisible() && m_model.isEditing())
                        m_model.close();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
