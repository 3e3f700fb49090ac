// The live retyped-term keyboard source over the platform's input watcher,
// with a real keyboard layout.
#include "learning/retyped/SystemRetypedTermInputSource.h"
#include "platform/KeyPositions.h"
#include "platform/KeyTranslator.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/fake/FakeInputActivity.h"
#include "platform/fake/FakeKeyboardDevices.h"
#include "platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = RetypedTermInput::Kind;
using Reason = SystemRetypedTermInputSource::RejectionReason;
namespace F = KeyPositions::Flags;

namespace {
constexpr int usbKeyboard = 10;
}

namespace {
// A layout whose name the test can change under the source.
class SwitchableLayout final : public KeyTranslator {
public:
    std::unique_ptr<KeyTranslator> layout;
    QString* name;
    std::optional<QString> currentLayout() override { return *name; }
    Result press(quint16 code, bool shift, bool caps, bool option) override
    {
        return layout->press(code, shift, caps, option);
    }
    void reset() override { layout->reset(); }
};

struct InputSourceTest : ::testing::Test {
    FakeInputActivity activity;
    FakeWorkspace workspace;
    FakeKeyboardDevices devices;
    QString layoutName = u"us(intl)"_s;
    QList<RetypedTermInput> heard;
    QList<Reason> reasons;
    std::shared_ptr<SystemRetypedTermInputSource> source;
    std::optional<RetypedTermInputSource::Stop> stop;

    void SetUp() override
    {
        devices.buses.insert(usbKeyboard, KeyboardDevices::usbBus);
        source = std::make_shared<SystemRetypedTermInputSource>(
            [this](Reason r) { reasons.append(r); }, &activity, &workspace,
            [this] {
                auto t = std::make_unique<SwitchableLayout>();
                t->layout = KeyTranslator::named(u"us"_s, u"intl"_s);
                t->name = &layoutName;
                return t->layout ? std::unique_ptr<KeyTranslator>(std::move(t)) : nullptr;
            },
            &devices);
        stop = source->watch([this](const RetypedTermInput& i) { heard.append(i); }, [](LearnerContextEvent) {});
        ASSERT_TRUE(stop);
    }

    void raise(quint32 type, quint16 code, quint64 flags = 0, bool repeat = false, int device = usbKeyboard)
    {
        InputEvent e;
        e.sourceDevice = device;
        e.type = type;
        e.keyCode = code;
        e.modifierFlags = flags;
        e.isRepeat = repeat;
        activity.raise(e);
    }
    void tap(quint16 code, quint64 flags = 0, int device = usbKeyboard)
    {
        raise(InputEvent::keyDown, code, flags, false, device);
        raise(InputEvent::keyUp, code, flags, false, device);
    }
};
}

TEST_F(InputSourceTest, KeysBecomeTextWithTheLayout)
{
    tap(0); // a
    tap(0, F::shift);
    tap(KeyPositions::capsLock); // as an ordinary key it gives no text
    // Caps lock pressed and released (a modifier key: two flag changes).
    raise(InputEvent::flagsChanged, KeyPositions::capsLock);
    raise(InputEvent::flagsChanged, KeyPositions::capsLock);
    tap(0);
    raise(InputEvent::flagsChanged, KeyPositions::capsLock);
    raise(InputEvent::flagsChanged, KeyPositions::capsLock);
    tap(39); // a dead acute...
    tap(14); // ...composed with e
    tap(KeyPositions::deleteBackward);
    tap(6, F::control);
    tap(KeyPositions::leftArrow);
    const QList<RetypedTermInput> expected{
        RetypedTermInput::typed(u"a"_s),
        RetypedTermInput::typed(u"A"_s),
        RetypedTermInput::of(Kind::unsupported),
        RetypedTermInput::typed(u"A"_s),
        RetypedTermInput::typed(u"é"_s),
        RetypedTermInput::of(Kind::backspace),
        RetypedTermInput::of(Kind::undo),
        RetypedTermInput::of(Kind::selectionPending),
        RetypedTermInput::of(Kind::selectionMoved),
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(reasons, QList<Reason>{Reason::unmappedKeyOrMissingLayout});
}

TEST_F(InputSourceTest, WhatCannotBeFollowedIsUnsupportedWithItsReason)
{
    struct Case {
        std::function<void(InputSourceTest&)> act;
        Reason reason;
    };
    const Case cases[] = {
        {[](InputSourceTest& t) { t.raise(InputEvent::keyDown, 0, 0, true); }, Reason::eventRepeat},
        {[](InputSourceTest& t) {
             t.raise(InputEvent::keyDown, 0);
             t.raise(InputEvent::keyDown, 0);
         },
         Reason::hardwareRepeat},
        {[](InputSourceTest& t) { t.tap(6, F::control | F::shift); }, Reason::unsupportedShortcut},
        {[](InputSourceTest& t) { t.tap(8, F::control); }, Reason::unsupportedShortcut},
        {[](InputSourceTest& t) { t.tap(KeyPositions::returnKey); }, Reason::unmappedKeyOrMissingLayout},
        {[](InputSourceTest& t) { t.tap(KeyPositions::tab); }, Reason::unmappedKeyOrMissingLayout},
        {[](InputSourceTest& t) {
             t.layoutName = u"fr"_s;
             t.tap(0);
         },
         Reason::changedOrUnsupportedLayout},
        {[](InputSourceTest& t) { t.raise(InputEvent::leftMouseDragged, 0); }, Reason::mouseDragged},
    };
    for (const Case& c : cases) {
        heard.clear();
        reasons.clear();
        layoutName = u"us(intl)"_s;
        (*stop)();
        stop = source->watch([this](const RetypedTermInput& i) { heard.append(i); }, [](LearnerContextEvent) {});
        ASSERT_TRUE(stop);
        c.act(*this);
        EXPECT_EQ(reasons.value(0), c.reason) << rawValue(c.reason).toStdString();
        EXPECT_EQ(heard.value(heard.size() - 1), RetypedTermInput::of(Kind::unsupported));
    }
}

TEST_F(InputSourceTest, ClicksMoveTheSelectionAndOurOwnKeysAreIgnored)
{
    raise(InputEvent::leftMouseDown, 0);
    raise(InputEvent::leftMouseUp, 0);
    InputEvent paste;
    paste.type = InputEvent::keyDown;
    paste.keyCode = 9;
    paste.modifierFlags = F::control;
    paste.marker = SyntheticKeyboard::syntheticMarker;
    activity.raise(paste);
    EXPECT_EQ(heard,
              (QList<RetypedTermInput>{RetypedTermInput::of(Kind::selectionPending),
                                       RetypedTermInput::of(Kind::selectionMoved)}));
    // A second watch while watching is refused; after stop nothing arrives.
    EXPECT_FALSE(source->watch([](const RetypedTermInput&) {}, [](LearnerContextEvent) {}));
    (*stop)();
    tap(0);
    EXPECT_EQ(heard.size(), 2);
    EXPECT_EQ(activity.watchers(), 0);
}

TEST_F(InputSourceTest, OnlyKeyboardsOnAKnownBusAreFollowed)
{
    struct Case {
        std::optional<quint16> bus;
        bool followed;
    };
    const Case cases[] = {
        {KeyboardDevices::usbBus, true},
        {KeyboardDevices::bluetoothBus, true},
        {KeyboardDevices::spiBus, true},
        {KeyboardDevices::i2cBus, true},
        {KeyboardDevices::i8042Bus, true}, // the laptop's own keyboard
        {KeyboardDevices::hostBus, true}, // a keyboard of the platform itself
        {KeyboardDevices::virtualBus, false}, // keys another program makes up
        {0x01, false}, // a bus keyboards are not on
        {std::nullopt, false}, // no kernel device behind it, or gone
    };
    constexpr int device = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus ? int(*c.bus) : -1);
        heard.clear();
        reasons.clear();
        devices.buses.remove(device);
        if (c.bus)
            devices.buses.insert(device, *c.bus);
        (*stop)();
        stop = source->watch([this](const RetypedTermInput& i) { heard.append(i); }, [](LearnerContextEvent) {});
        ASSERT_TRUE(stop);
        raise(InputEvent::flagsChanged, KeyPositions::shift, F::shift, false, device);
        tap(0, F::shift, device);
        if (c.followed) {
            EXPECT_EQ(heard, QList<RetypedTermInput>{RetypedTermInput::typed(u"A"_s)});
            EXPECT_TRUE(reasons.isEmpty());
        } else {
            // Every key of the device is refused, the modifier and the release too.
            EXPECT_EQ(reasons, QList<Reason>(3, Reason::unsupportedTransport));
            EXPECT_EQ(heard, QList<RetypedTermInput>(3, RetypedTermInput::of(Kind::unsupported)));
        }
    }
}

TEST_F(InputSourceTest, EachDeviceIsJudgedOnItsOwnAndAskedOncePerWatch)
{
    devices.asked = 0;
    tap(0, 0, 30); // a device without a bus
    tap(0); // the USB keyboard beside it
    tap(0);
    tap(0, 0, 0); // an event whose device is not known at all
    EXPECT_EQ(reasons, QList<Reason>(4, Reason::unsupportedTransport));
    EXPECT_EQ(heard.count(RetypedTermInput::typed(u"a"_s)), 2);
    EXPECT_EQ(devices.asked, 2); // device 0 is never asked
}
