// A dictation typed into a field of the application's own window, as the
// walkthrough's practice field is: the inserter finds and writes our own
// widgets in the process, from the main thread and from the worker thread
// the key-down capture runs on, and a password field stays untouched.
#include "insertion/InsertionError.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetCapture.h"
#include "insertion/TextInserter.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

#include "support/EventLoopPump.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class OwnWindowInsertionTest : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* editor = nullptr;
    QLineEdit* password = nullptr;
    InsertionPlatform platform;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1"_s)
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts";
        }
        platform = InsertionPlatform::live();
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        editor = new QPlainTextEdit(u"Notes: "_s);
        editor->setAccessibleName(u"Notes"_s);
        password = new QLineEdit;
        password->setEchoMode(QLineEdit::Password);
        column->addWidget(editor);
        column->addWidget(password);
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        const qint32 own = qint32(QCoreApplication::applicationPid());
        ASSERT_TRUE(pumpUntil(
            [&] {
                const auto front = platform.workspace->frontmostApplication();
                return window->isActiveWindow() && front && front->processIdentifier == own;
            },
            10s))
            << "the test's window never came to the front";
    }

    void focus(QWidget* field)
    {
        field->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return field->hasFocus(); }, 5s));
    }

    InsertionOptions optionsFor(const InsertionTarget& target) const
    {
        InsertionOptions options;
        options.smartSpacing = false;
        options.expectedTarget = target;
        return options;
    }
};

}

TEST_F(OwnWindowInsertionTest, TypesIntoTheFocusedFieldAtItsCaret)
{
    focus(editor);
    QTextCursor caret = editor->textCursor();
    caret.movePosition(QTextCursor::End);
    editor->setTextCursor(caret);

    const InsertionTarget target = TextInserter::captureTarget(platform);
    ASSERT_TRUE(target.element) << target.diagnostic().toStdString();
    EXPECT_EQ(target.role, AccessibilityNames::textArea.toString());
    EXPECT_EQ(target.processIdentifier, qint32(QCoreApplication::applicationPid()));

    EXPECT_EQ(TextInserter::insert(u"see you at ten."_s, optionsFor(target), platform), u"see you at ten."_s);
    EXPECT_EQ(editor->toPlainText(), u"Notes: see you at ten."_s);
    EXPECT_EQ(editor->textCursor().position(), editor->toPlainText().size()) << "the caret follows the text";
}

TEST_F(OwnWindowInsertionTest, TheCaptureThreadReadsOurFieldThroughTheMainThread)
{
    focus(editor);
    QFuture<InsertionTarget> read = QtConcurrent::run([this] { return TextInserter::captureTarget(platform); });
    ASSERT_TRUE(pumpUntil([&] { return read.isFinished(); }, 10s));
    const InsertionTarget target = read.result();
    ASSERT_TRUE(target.element) << target.diagnostic().toStdString();
    EXPECT_EQ(target.role, AccessibilityNames::textArea.toString());
    EXPECT_EQ(*target.element, *TextInserter::captureTarget(platform).element) << "the same field from either thread";
}

TEST_F(OwnWindowInsertionTest, APasswordFieldIsNeverWritten)
{
    focus(password);
    const InsertionTarget target = TextInserter::captureTarget(platform);
    EXPECT_TRUE(target.isSecure()) << target.diagnostic().toStdString();
    EXPECT_THROW(TextInserter::insert(u"hunter2"_s, optionsFor(target), platform), InsertionError);
    EXPECT_EQ(password->text(), QString());
}
