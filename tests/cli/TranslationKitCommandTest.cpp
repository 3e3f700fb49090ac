// `vorlentic --translation-kit` as an evaluation script runs it.
#include "CommandProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray answer(const CommandRun& run)
{
    EXPECT_TRUE(run.out.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1) << "one line";
    return QJsonDocument::fromJson(run.out.toUtf8()).array();
}

} // namespace

TEST(TranslationKitCommandTest, AnswersEachOperationInOrder)
{
    CommandProcess process;
    const QByteArray input = R"([
        {"op": "plan", "target": "xx", "transcript": "Hello a/b world.", "dictionary": ["NIF"]},
        {"op": "check", "target": "gl", "source": "No tenemos 3 incidencias.", "response": "Não temos 3 incidências."},
        {"op": "check", "target": "de", "source": "Son 3.", "response": "Es sind."},
        {"op": "finish", "pieces": ["Bonjour", "le monde"]},
        {"target": "es"},
        {"op": "translate"},
        {"op": "check", "target": "eu", "dictionary": ["NIF", 5], "source": "Envíe su NIF a ana@example.com.",
         "response": "Bidali zure zenbakia ana@exemple.com helbidera."}
    ])";
    const CommandRun run = process.run({QStringLiteral("--translation-kit")}, input);
    EXPECT_EQ(run.status, 1) << "an unknown operation fails the run";
    EXPECT_EQ(run.err,
              QStringLiteral("error: operation 5: unknown operation \"\"\n"
                             "error: operation 6: unknown operation \"translate\"\n"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("a/b"))) << "slashes are not escaped";
    const QJsonArray results = answer(run);
    ASSERT_EQ(results.size(), 7);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("[{\"pieces\":[{\"maxTokens\":"))) << "keys are sorted";

    const QJsonObject plan = results[0].toObject();
    EXPECT_EQ(plan[QStringLiteral("target")].toString(), QStringLiteral("en"));
    const QJsonArray pieces = plan[QStringLiteral("pieces")].toArray();
    ASSERT_EQ(pieces.size(), 1);
    const QJsonObject piece = pieces[0].toObject();
    EXPECT_EQ(piece[QStringLiteral("source")].toString(), QStringLiteral("Hello a/b world."));
    EXPECT_EQ(piece[QStringLiteral("user")].toString(),
              QStringLiteral("<transcript>Hello a/b world.</transcript>\nReturn "
                             "only the translation."));
    EXPECT_TRUE(piece[QStringLiteral("maxTokens")].isDouble());
    EXPECT_TRUE(piece[QStringLiteral("system")].toString().endsWith(QStringLiteral("exactly like this: NIF")));
    EXPECT_TRUE(piece[QStringLiteral("system")].toString().contains(QStringLiteral("into English (English)")));
    EXPECT_EQ(piece[QStringLiteral("retrySystem")], piece[QStringLiteral("system")]) << "English has no retry rule";

    const QJsonObject galician = results[1].toObject();
    EXPECT_EQ(galician[QStringLiteral("problems")].toArray(), (QJsonArray{QStringLiteral("não")}))
        << "a circumflex is no Portuguese marker";
    EXPECT_TRUE(galician[QStringLiteral("valuesPreserved")].toBool());
    EXPECT_TRUE(galician[QStringLiteral("addressesPreserved")].toBool());
    EXPECT_EQ(galician[QStringLiteral("text")].toString(), QStringLiteral("Não temos 3 incidências."));

    const QJsonObject german = results[2].toObject();
    EXPECT_TRUE(german[QStringLiteral("valuesPreserved")].toBool());
    EXPECT_TRUE(german[QStringLiteral("problems")].toArray().isEmpty());

    EXPECT_EQ(results[3].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Bonjour le monde"));
    const QJsonObject unknown{{QStringLiteral("error"), QStringLiteral("unknown operation")}};
    EXPECT_EQ(results[4].toObject(), unknown);
    EXPECT_EQ(results[5].toObject(), unknown);

    const QJsonObject basque = results[6].toObject();
    EXPECT_FALSE(basque[QStringLiteral("valuesPreserved")].toBool()) << "the dictionary term was translated";
    EXPECT_FALSE(basque[QStringLiteral("addressesPreserved")].toBool());
}

TEST(TranslationKitCommandTest, RefusesInputThatIsNoArrayOfOperations)
{
    CommandProcess process;
    const CommandRun empty = process.run({QStringLiteral("--translation-kit")}, "[]");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, QStringLiteral("[]\n"));

    const QString message = QStringLiteral("error: expected a JSON array of operations on stdin\n");
    for (const QByteArray& input :
         {QByteArray("{}"), QByteArray("[1]"), QByteArray("[{\"op\":\"plan\""), QByteArray(), QByteArray("not json")}) {
        const CommandRun run = process.run({QStringLiteral("--translation-kit")}, input);
        EXPECT_EQ(run.status, 1) << input.constData();
        EXPECT_TRUE(run.out.isEmpty()) << input.constData();
        EXPECT_EQ(run.err, message) << input.constData();
    }

    // A 50 MB string is over the input limit: refused whole, nothing answered.
    const QByteArray huge = "[{\"op\":\"plan\",\"transcript\":\"" + QByteArray(50 * 1024 * 1024, 'a') + "\"}]";
    const CommandRun tooLarge = process.run({QStringLiteral("--translation-kit")}, huge);
    EXPECT_EQ(tooLarge.status, 1);
    EXPECT_TRUE(tooLarge.out.isEmpty());
    EXPECT_EQ(tooLarge.err, QStringLiteral("error: the operations on stdin exceed 16 MB\n"));
}
