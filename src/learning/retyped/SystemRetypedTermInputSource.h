#pragma once
// The live keyboard source of the retyped-term session: the user's key
// presses from the platform's input watcher turned into text with the
// layout active when watching began (dead keys composed), clicks and the
// desktop's changes from the learner's event source. Whatever it cannot
// follow faithfully (auto-repeat, shortcuts, unmapped keys, another layout,
// a drag) is reported as `unsupported` after its reason went to the
// rejection callback. Our own synthetic keys are not the user's and are
// ignored. Each key's device is judged by its bus: a keyboard on USB,
// Bluetooth, SPI or I2C, or the machine's own (i8042 or platform bus), is
// followed; a virtual or unknown device is refused as
// `unsupportedTransport` for each of its keys.
// Main thread only; `stop` may be called from any thread.
#include "core/EnumTable.h"
#include "learning/retyped/RetypedTermInputSource.h"

#include <QSet>
#include <memory>

class InputActivity;
class KeyTranslator;
class KeyboardDevices;
class Workspace;
struct InputEvent;
struct LearnerInputEvent;

class SystemRetypedTermInputSource final : public RetypedTermInputSource,
                                           public std::enable_shared_from_this<SystemRetypedTermInputSource> {
public:
    enum class RejectionReason {
        mouseDragged,
        eventRepeat,
        unsupportedTransport,
        hardwareRepeat,
        changedOrUnsupportedLayout,
        unsupportedShortcut,
        unmappedKeyOrMissingLayout,
        translationFailureOrOverflow,
    };
    using TranslatorFactory = std::function<std::unique_ptr<KeyTranslator>()>;

    // The shared platform seams and the display's layout unless given.
    explicit SystemRetypedTermInputSource(std::function<void(RejectionReason)> onRejection = {},
                                          InputActivity* input = nullptr, Workspace* workspace = nullptr,
                                          TranslatorFactory translator = {}, KeyboardDevices* devices = nullptr);
    ~SystemRetypedTermInputSource() override;

    std::optional<Stop> watch(InputHandler input, ContextHandler context) override;
    void stop();

    // The 48 character keys (letters, digits, space, punctuation) whose text
    // comes from the layout.
    static bool isCharacterKey(quint16 keyCode);
    // Whether keys from a device on `bus` can be followed; absent (no
    // kernel device behind it) never can.
    static bool supportedKeyboardBus(std::optional<quint16> bus);

private:
    void receive(const InputEvent& event);
    void observe(const LearnerInputEvent& event);
    void report(RetypedTermInput input);
    void reject(RejectionReason reason);
    bool supportedDevice(int deviceId);

    std::function<void(RejectionReason)> m_onRejection;
    InputActivity* m_inputActivity;
    Workspace* m_workspace;
    KeyboardDevices* m_devices;
    TranslatorFactory m_translatorFactory;
    std::unique_ptr<KeyTranslator> m_translator;
    QString m_layoutID;
    InputHandler m_input;
    Stop m_removeInput;
    Stop m_removeContext;
    QSet<quint16> m_held;
    // Verdicts of the devices seen in this watch, so that each is asked once.
    QHash<int, bool> m_deviceVerdicts;
    bool m_caps = false;
    bool m_active = false;
};

template <>
struct EnumTable<SystemRetypedTermInputSource::RejectionReason> {
    using R = SystemRetypedTermInputSource::RejectionReason;
    struct Row {
        R value;
        QStringView raw;
    };
    static constexpr std::array<Row, 8> rows{{
        {R::mouseDragged, u"mouse-dragged"},
        {R::eventRepeat, u"event-repeat"},
        {R::unsupportedTransport, u"unsupported-transport"},
        {R::hardwareRepeat, u"hardware-repeat"},
        {R::changedOrUnsupportedLayout, u"changed-or-unsupported-layout"},
        {R::unsupportedShortcut, u"unsupported-shortcut"},
        {R::unmappedKeyOrMissingLayout, u"unmapped-key-or-missing-layout"},
        {R::translationFailureOrOverflow, u"translation-failure-or-overflow"},
    }};
    static_assert(enumRowsInDeclarationOrder<R>());
};
