#include "net/SecretRedaction.h"

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("sk-proj-AbCdEfGh12345678_secretTail");

TEST(SecretRedactionTest, RemovesTheKeyAndLongFragmentsButNotShortOnes)
{
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Incorrect key ") + key + QStringLiteral(" given"),
         QStringLiteral("Incorrect key [redacted] given")},
        // The service echoed the key's first twenty characters as one word.
        {QStringLiteral("bad key sk-proj-AbCdEfGh12345 (twice: sk-proj-AbCdEfGh12345)"),
         QStringLiteral("bad key [redacted] (twice: [redacted])")},
        // Seven characters of the key are not enough to count as a fragment.
        {QStringLiteral("see AbCdEfG here"), QStringLiteral("see AbCdEfG here")},
        // Long words that are not in the key stay.
        {QStringLiteral("authentication failed"), QStringLiteral("authentication failed")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecretRedaction::redact(c.text, key), c.expected) << c.text.toStdString();
    EXPECT_EQ(SecretRedaction::redact(QStringLiteral("anything"), {}), QStringLiteral("anything"));
}

}
