#include "learning/retyped/SystemRetypedTermInputSource.h"

#include "core/queue/MainQueue.h"
#include "learning/session/SystemLearnerEvents.h"
#include "platform/InputActivity.h"
#include "platform/KeyPositions.h"
#include "platform/KeyTranslator.h"
#include "platform/KeyboardDevices.h"

#include <array>

namespace {
using Kind = RetypedTermInput::Kind;
namespace F = KeyPositions::Flags;

constexpr std::array<quint16, 48> characterKeys{
    0,  11, 8,  2,  14, 3,  5,  4,  34, 38, 40, 37, 46, 45, 31, 35, // a-p
    12, 15, 1,  17, 32, 9,  13, 7,  16, 6, // q-z
    18, 19, 20, 21, 23, 22, 26, 28, 25, 29, // 1-0
    49, 27, 24, 33, 30, 42, 41, 39, 50, 43, 47, 44, // space and punctuation
};
constexpr quint16 zKey = 6;
constexpr int translationLimit = 8;

bool isArrow(quint16 code)
{
    return code >= KeyPositions::leftArrow && code <= KeyPositions::upArrow;
}
}

SystemRetypedTermInputSource::SystemRetypedTermInputSource(std::function<void(RejectionReason)> onRejection,
                                                           InputActivity* input, Workspace* workspace,
                                                           TranslatorFactory translator, KeyboardDevices* devices)
    : m_onRejection(std::move(onRejection))
    , m_inputActivity(input)
    , m_workspace(workspace)
    , m_devices(devices)
    , m_translatorFactory(translator ? std::move(translator) : [] { return KeyTranslator::live(); })
{
}

SystemRetypedTermInputSource::~SystemRetypedTermInputSource()
{
    if (m_removeInput)
        m_removeInput();
    if (m_removeContext)
        m_removeContext();
}

bool SystemRetypedTermInputSource::isCharacterKey(quint16 keyCode)
{
    return std::find(characterKeys.begin(), characterKeys.end(), keyCode) != characterKeys.end();
}

bool SystemRetypedTermInputSource::supportedKeyboardBus(std::optional<quint16> bus)
{
    if (!bus)
        return false;
    switch (*bus) {
    case KeyboardDevices::usbBus:
    case KeyboardDevices::bluetoothBus:
    case KeyboardDevices::spiBus:
    case KeyboardDevices::i2cBus:
    // The machine's own keyboard: the classic controller or a platform device.
    case KeyboardDevices::i8042Bus:
    case KeyboardDevices::hostBus:
        return true;
    default:
        return false;
    }
}

bool SystemRetypedTermInputSource::supportedDevice(int deviceId)
{
    if (const auto it = m_deviceVerdicts.constFind(deviceId); it != m_deviceVerdicts.constEnd())
        return *it;
    KeyboardDevices& devices = m_devices ? *m_devices : KeyboardDevices::shared();
    const bool verdict = supportedKeyboardBus(deviceId > 0 ? devices.bus(deviceId) : std::nullopt);
    m_deviceVerdicts.insert(deviceId, verdict);
    return verdict;
}

std::optional<RetypedTermInputSource::Stop> SystemRetypedTermInputSource::watch(InputHandler input,
                                                                                ContextHandler context)
{
    if (!MainQueue::isCurrent() || m_active)
        return std::nullopt;
    m_translator = m_translatorFactory();
    const auto layout = m_translator ? m_translator->currentLayout() : std::nullopt;
    if (!layout) {
        m_translator.reset();
        return std::nullopt;
    }
    m_layoutID = *layout;
    m_input = std::move(input);
    m_active = true;
    std::weak_ptr<SystemRetypedTermInputSource> weak = weak_from_this();
    InputActivity& activity = m_inputActivity ? *m_inputActivity : InputActivity::shared();
    auto removeInput = activity.watch([weak](const InputEvent& event) {
        if (const auto self = weak.lock())
            self->receive(event);
    });
    if (!removeInput) {
        stop();
        return std::nullopt;
    }
    m_removeInput = *removeInput;
    SystemLearnerEvents events(m_inputActivity, m_workspace);
    auto removeContext = events.watch(
        [weak](const LearnerInputEvent& event) {
            if (const auto self = weak.lock())
                self->observe(event);
        },
        std::move(context));
    if (!removeContext) {
        stop();
        return std::nullopt;
    }
    m_removeContext = *removeContext;
    return Stop([weak] {
        if (const auto self = weak.lock())
            self->stop();
    });
}

void SystemRetypedTermInputSource::stop()
{
    if (!MainQueue::isCurrent()) {
        MainQueue::async([weak = std::weak_ptr<SystemRetypedTermInputSource>(weak_from_this())] {
            if (const auto self = weak.lock())
                self->stop();
        });
        return;
    }
    m_active = false;
    m_input = nullptr;
    if (const auto remove = std::exchange(m_removeContext, {}))
        remove();
    if (const auto remove = std::exchange(m_removeInput, {}))
        remove();
    m_held.clear();
    m_deviceVerdicts.clear();
    m_translator.reset();
    m_layoutID.clear();
}

void SystemRetypedTermInputSource::report(RetypedTermInput input)
{
    if (m_input)
        m_input(input);
}

void SystemRetypedTermInputSource::reject(RejectionReason reason)
{
    if (!m_input)
        return;
    if (m_onRejection)
        m_onRejection(reason);
    report(RetypedTermInput::of(Kind::unsupported));
}

void SystemRetypedTermInputSource::observe(const LearnerInputEvent& event)
{
    if (!m_active || event.synthetic)
        return;
    switch (event.kind) {
    case LearnerInputEvent::Kind::keyDown:
        if (event.isRepeat)
            reject(RejectionReason::eventRepeat);
        return;
    case LearnerInputEvent::Kind::mouseDown:
        report(RetypedTermInput::of(Kind::selectionPending));
        return;
    case LearnerInputEvent::Kind::mouseUp:
        report(RetypedTermInput::of(Kind::selectionMoved));
        return;
    case LearnerInputEvent::Kind::mouseDragged:
        reject(RejectionReason::mouseDragged);
        return;
    case LearnerInputEvent::Kind::keyUp:
    case LearnerInputEvent::Kind::flagsChanged:
        return;
    }
}

void SystemRetypedTermInputSource::receive(const InputEvent& event)
{
    // Auto-repeats are the event source's to refuse; our own keys are not
    // the user's.
    if (!m_active || event.marker || event.isRepeat || event.keyCode < 0 || event.keyCode > 0xFFFF)
        return;
    if (event.type != InputEvent::flagsChanged && event.type != InputEvent::keyUp
        && event.type != InputEvent::keyDown)
        return;
    // Every key of a device we cannot vouch for is refused, releases and
    // modifiers included: none of its keys can be trusted to be the user's.
    if (!supportedDevice(event.sourceDevice))
        return reject(RejectionReason::unsupportedTransport);
    const quint16 code = quint16(event.keyCode);
    if (event.type == InputEvent::flagsChanged) {
        // Modifier keys report press and release alike: the held set tells which.
        if (m_held.remove(code))
            return;
        m_held.insert(code);
        if (code == KeyPositions::capsLock)
            m_caps = !m_caps;
        return;
    }
    if (event.type == InputEvent::keyUp) {
        m_held.remove(code);
        if (isArrow(code))
            report(RetypedTermInput::of(Kind::selectionMoved));
        return;
    }
    if (m_held.contains(code))
        return reject(RejectionReason::hardwareRepeat);
    m_held.insert(code);
    if (!m_translator || m_translator->currentLayout() != m_layoutID)
        return reject(RejectionReason::changedOrUnsupportedLayout);
    const quint64 flags = event.modifierFlags;
    // Ctrl is this desktop's Command for edits, Super its Control.
    if (flags & (F::control | F::command)) {
        if (code == zKey && !(flags & (F::command | F::option | F::shift)))
            return report(RetypedTermInput::of(Kind::undo));
        return reject(RejectionReason::unsupportedShortcut);
    }
    if (isArrow(code))
        return report(RetypedTermInput::of(Kind::selectionPending));
    if (code == KeyPositions::deleteBackward)
        return report(RetypedTermInput::of(Kind::backspace));
    if (!isCharacterKey(code))
        return reject(RejectionReason::unmappedKeyOrMissingLayout);
    const auto result = m_translator->press(code, flags & F::shift, m_caps, flags & F::option);
    switch (result.kind) {
    case KeyTranslator::Result::Kind::pending:
        return;
    case KeyTranslator::Result::Kind::failed:
        return reject(RejectionReason::translationFailureOrOverflow);
    case KeyTranslator::Result::Kind::text:
        if (result.text.size() > translationLimit)
            return reject(RejectionReason::translationFailureOrOverflow);
        return report(RetypedTermInput::typed(result.text));
    }
}
