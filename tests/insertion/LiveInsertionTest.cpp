// Insertion into a real application over the real platform layer: the
// private Xvfb display, window manager, session bus and accessibility bus
// that scripts/test starts, and the text-field test application.
#include "core/shared/SharedInstances.h"
#include "core/time/LiveClock.h"
#include "insertion/DeliveryOnReturn.h"
#include "insertion/InsertionError.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetCapture.h"
#include "insertion/TargetDecision.h"
#include "insertion/TextInserter.h"
#include "platform/Accessibility.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldDesktopTest.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
struct LiveInsertion : TextFieldDesktopTest {
    InsertionTarget focusAndCapture(const QString& field)
    {
        EXPECT_EQ(target->command("focus " + field.toLatin1()), QByteArray("ok"));
        InsertionTarget captured;
        pumpUntil(
            [&] {
                captured = TextInserter::captureRecordingTarget(platform);
                return captured.element.has_value() && captured.role.has_value();
            },
            5s);
        return captured;
    }

    QString insert(const QString& text, const InsertionTarget& keyDown,
                   InsertionMethod method = InsertionMethod::automatic, QList<PhaseDelivery>* deliveries = nullptr)
    {
        InsertionOptions options;
        options.method = method;
        options.expectedTarget = keyDown;
        return TextInserter::insert(text, options, platform, {}, {}, [deliveries](const PhaseDelivery& d) {
            if (deliveries)
                deliveries->append(d);
        });
    }
};
}

TEST_F(LiveInsertion, TypesIntoTheFieldThroughAccessibility)
{
    target->set(u"line"_s, u""_s, 0);
    const auto keyDown = focusAndCapture(u"line"_s);
    EXPECT_EQ(keyDown.role, u"AXTextField"_s);
    EXPECT_EQ(keyDown.processIdentifier, target->pid());
    QList<PhaseDelivery> deliveries;
    EXPECT_EQ(insert(u"Hello world"_s, keyDown, InsertionMethod::automatic, &deliveries), u"Hello world"_s);
    EXPECT_EQ(target->get(u"line"_s), std::make_pair(u"Hello world"_s, 11));
    EXPECT_EQ(deliveries.value(0), PhaseDelivery::accessibility());
}

TEST_F(LiveInsertion, JoinsTextAtTheCaretAndReplacesASelection)
{
    target->set(u"text"_s, u"Good morning team"_s, 12);
    auto keyDown = focusAndCapture(u"text"_s);
    EXPECT_EQ(keyDown.role, u"AXTextArea"_s);
    EXPECT_EQ(insert(u"Everyone is here"_s, keyDown), u" everyone is here"_s);
    EXPECT_EQ(target->get(u"text"_s).first, u"Good morning everyone is here team"_s);

    target->set(u"line"_s, u"cat dog bird"_s, 4, 3);
    keyDown = focusAndCapture(u"line"_s);
    insert(u"Fish"_s, keyDown);
    EXPECT_EQ(target->get(u"line"_s).first, u"cat Fish bird"_s);
}

TEST_F(LiveInsertion, NonBmpTextLandsAtTheRightOffsets)
{
    target->set(u"line"_s, u"a😀b"_s, 3);
    const auto keyDown = focusAndCapture(u"line"_s);
    const auto enriched = TextInserter::enrichTarget(*platform.accessibility, keyDown);
    EXPECT_EQ(enriched.selectionLocation, 3);
    EXPECT_EQ(enriched.charBefore, u"😀"_s);
    EXPECT_EQ(enriched.charAfter, u"b"_s);
    insert(u"漢字🎉"_s, keyDown);
    EXPECT_EQ(target->get(u"line"_s), std::make_pair(u"a😀漢字🎉b"_s, 7));
}

TEST_F(LiveInsertion, PasswordFieldIsRefused)
{
    target->set(u"password"_s, u""_s, 0);
    const auto keyDown = focusAndCapture(u"password"_s);
    EXPECT_TRUE(keyDown.isSecure());
    try {
        insert(u"secret"_s, keyDown);
        ADD_FAILURE() << "typed into a password field";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error.userText(), InsertionError::secureFieldMessage);
    }
    EXPECT_EQ(target->get(u"password"_s).first, u""_s);
}

TEST_F(LiveInsertion, PasteRestoresEveryFormatOfTheClipboard)
{
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    ASSERT_EQ(target->command("copy text/plain " + QByteArray("user words").toBase64() + " text/html "
                              + QByteArray("<b>user</b>").toBase64() + " application/x-test-bytes " + png.toBase64()),
              QByteArray("ok"));
    auto clipboardHas = [](const QString& type) {
        const auto items = Pasteboard::general().types();
        return !items.isEmpty() && items.front().contains(type);
    };
    ASSERT_TRUE(pumpUntil([&] { return clipboardHas(u"application/x-test-bytes"_s); }, 5s));
    target->set(u"line"_s, u""_s, 0);
    const auto keyDown = focusAndCapture(u"line"_s);
    EXPECT_EQ(insert(u"Pasted text"_s, keyDown, InsertionMethod::paste), u"Pasted text"_s);
    EXPECT_TRUE(pumpUntil([&] { return target->get(u"line"_s).first == u"Pasted text"_s; }, 5s))
        << target->get(u"line"_s).first.toStdString();
    auto targetClipboard = [&] {
        const QList<QByteArray> words = target->command("clipboard").split(' ');
        QHash<QByteArray, QByteArray> formats;
        for (int i = 1; i + 1 < words.size(); i += 2)
            formats.insert(words.at(i), QByteArray::fromBase64(words.at(i + 1)));
        return formats;
    };
    // The restore runs 0.45 s later on the main queue.
    QHash<QByteArray, QByteArray> formats;
    EXPECT_TRUE(pumpUntil(
        [&] {
            formats = targetClipboard();
            return formats.value("text/plain") == QByteArray("user words");
        },
        5s));
    EXPECT_EQ(formats.value("text/plain"), QByteArray("user words"));
    EXPECT_EQ(formats.value("text/html"), QByteArray("<b>user</b>"));
    EXPECT_EQ(formats.value("application/x-test-bytes"), png);
    EXPECT_FALSE(formats.contains("org.nspasteboard.TransientType"));
}

TEST_F(LiveInsertion, RemovedFieldIsNotGuessed)
{
    target->set(u"line"_s, u""_s, 0);
    const auto keyDown = focusAndCapture(u"line"_s);
    EXPECT_EQ(target->command("remove line"), QByteArray("ok"));
    EXPECT_EQ(target->command("focus text"), QByteArray("ok"));
    ASSERT_TRUE(pumpUntil([&] { return TextInserter::captureRecordingTarget(platform).role == u"AXTextArea"_s; }, 5s));
    try {
        insert(u"lost"_s, keyDown);
        ADD_FAILURE() << "typed into another field";
    } catch (const InsertionError& error) {
        EXPECT_NE(error.kind(), InsertionError::Kind::unavailable) << error.userText().toStdString();
    }
    EXPECT_EQ(target->get(u"text"_s).first, u""_s);
}

TEST_F(LiveInsertion, DeliversWhenTheUserReturns)
{
    target->set(u"line"_s, u""_s, 0);
    auto keyDown = focusAndCapture(u"line"_s);
    // Another application comes to the front before the text is ready.
    auto other = std::make_unique<TextFieldTargetProcess>();
    QString failure;
    ASSERT_TRUE(other->start(QStringLiteral(VORLENTIC_TEXT_FIELD_TARGET), &failure)) << failure.toStdString();
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto front = platform.workspace->frontmostApplication();
            return front && front->processIdentifier == other->pid();
        },
        10s));
    try {
        insert(u"Later"_s, keyDown);
        ADD_FAILURE() << "typed into the other application";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error.kind(), InsertionError::Kind::applicationChanged);
    }
    ASSERT_TRUE(TextInserter::canDeliverLater(keyDown));

    DeliveryOnReturn delivery;
    keyDown.userActedSinceCapture = true;
    delivery.attempt = [&](const QString& text) {
        InsertionOptions options;
        options.expectedTarget = keyDown;
        options.retryUnreadableFocus = false;
        options.keepUserSelection = true;
        try {
            return DeliveryOnReturn::AttemptResult::delivered(TextInserter::insert(text, options, platform));
        } catch (const InsertionError& error) {
            if (error.kind() == InsertionError::Kind::applicationChanged)
                return DeliveryOnReturn::AttemptResult::otherAppFrontmost();
            return DeliveryOnReturn::AttemptResult::notReady();
        }
    };
    QString delivered;
    delivery.onDelivered = [&](const QString& text, qint64) { delivered = text; };
    QObject::connect(platform.workspace, &Workspace::applicationActivated, platform.workspace,
                     [&](qint32 pid) { delivery.applicationActivated(pid); });
    delivery.arm(u"Later"_s, *keyDown.processIdentifier);
    other.reset(); // the user closes it and is back in the first application
    EXPECT_TRUE(pumpUntil(
        [&] {
            delivery.tick();
            return !delivered.isEmpty();
        },
        10s));
    EXPECT_EQ(target->get(u"line"_s).first, u"Later"_s);
}
