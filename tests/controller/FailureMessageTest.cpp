#include "controller/cards/FailureMessage.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

TEST(FailureMessageTest, ProviderClaimsAboutTheRecordingAreRemoved)
{
    struct Case {
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Upload failed; your recording is saved."), QStringLiteral("Upload failed.")},
        {QStringLiteral("  Network error  "), QStringLiteral("Network error")},
        {QStringLiteral("Timed out, the captured audio stays kept for now"), QStringLiteral("Timed out.")},
        {QStringLiteral("Server busy. Please retry your saved recording later."), QStringLiteral("Server busy.")},
        {QStringLiteral("Connection lost; use Retry to recover it."), QStringLiteral("Connection lost.")},
        {QStringLiteral("Your recording is saved."), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureMessage::withoutSavedClaims(c.message), c.expected) << c.message.toStdString();
}

TEST(FailureMessageTest, TheSavedNoteIsAddedOnlyWhenTheRecordingIsKept)
{
    struct Case {
        QString message;
        bool saved;
        bool canRetry;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Network error"), true, true,
         QStringLiteral("Network error. Your recording is saved — press Retry.")},
        {QStringLiteral("Network error"), true, false, QStringLiteral("Network error. Your recording is saved.")},
        {QStringLiteral("Network error; the recording is kept."), false, true, QStringLiteral("Network error.")},
        {QString(), true, true, QStringLiteral("Your recording is saved — press Retry.")},
        {QStringLiteral("何かがおかしい？"), true, true,
         QStringLiteral("何かがおかしい？ Your recording is saved — press Retry.")},
        {QStringLiteral("Wait…"), true, false, QStringLiteral("Wait… Your recording is saved.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureMessage::compose(c.message, c.saved, c.canRetry), c.expected) << c.message.toStdString();
}
