#include "cleanup/translation/TranslationEvalKit.h"

#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/translation/TranslationGuard.h"
#include "cleanup/translation/Translator.h"
#include "core/io/JsonWriter.h"
#include "textrules/EmailAddressFormatting.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace TranslationEvalKit {

namespace {

// A field of the wrong type counts as absent.
QString text(const QJsonObject& operation, const char* key)
{
    const QJsonValue value = operation.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

QStringList strings(const QJsonObject& operation, const char* key)
{
    const QJsonValue value = operation.value(QLatin1String(key));
    QStringList list;
    if (!value.isArray())
        return list;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isString())
            list.append(element.toString());
    }
    return list;
}

QJsonObject plan(const QJsonObject& operation, const TranslationLanguage& target)
{
    const QStringList dictionary = strings(operation, "dictionary");
    QJsonArray pieces;
    for (const QString& section : Translator::sections(text(operation, "transcript"))) {
        pieces.append(QJsonObject{
            {QStringLiteral("source"), section},
            {QStringLiteral("user"), Translator::user(section)},
            {QStringLiteral("maxTokens"), CleanupPrompt::maxTokens(section)},
            {QStringLiteral("system"), Translator::system(target, dictionary, false)},
            {QStringLiteral("retrySystem"), Translator::system(target, dictionary, true)},
        });
    }
    return {{QStringLiteral("target"), target.code}, {QStringLiteral("pieces"), pieces}};
}

QJsonObject check(const QJsonObject& operation, const TranslationLanguage& target)
{
    const QString source = text(operation, "source");
    const QString answer = EmailAddressFormatting::format(CleanupPrompt::postprocess(text(operation, "response")));
    return {
        {QStringLiteral("text"), answer},
        {QStringLiteral("problems"), QJsonArray::fromStringList(TranslationGuard::problems(answer, source, target))},
        {QStringLiteral("valuesPreserved"),
         TranslationGuard::preservesValues(answer, source, target, strings(operation, "dictionary"))},
        {QStringLiteral("addressesPreserved"), EmailAddressFormatting::preservesAddresses(source, answer)},
    };
}

QJsonObject finish(const QJsonObject& operation)
{
    const QString joined = strings(operation, "pieces").join(QLatin1Char(' '));
    return {{QStringLiteral("text"), LocalCleanup::normalize(joined, true, false)}};
}

QByteArray inputMessage()
{
    return QByteArrayLiteral("error: expected a JSON array of operations on stdin\n");
}

} // namespace

QJsonObject evaluate(const QJsonObject& operation)
{
    const TranslationLanguage& target = TranslationLanguage::find(text(operation, "target"));
    const QString op = text(operation, "op");
    if (op == QLatin1String("plan"))
        return plan(operation, target);
    if (op == QLatin1String("check"))
        return check(operation, target);
    if (op == QLatin1String("finish"))
        return finish(operation);
    return {{QStringLiteral("error"), QStringLiteral("unknown operation")}};
}

bool run(const QByteArray& input, const Streams& streams)
{
    if (input.size() > maxInputBytes) {
        streams.err(QByteArrayLiteral("error: the operations on stdin exceed ")
                    + QByteArray::number(maxInputBytes / (1024 * 1024)) + QByteArrayLiteral(" MB\n"));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        streams.err(inputMessage());
        return false;
    }
    const QJsonArray operations = document.array();
    for (const QJsonValue& operation : operations) {
        if (!operation.isObject()) {
            streams.err(inputMessage());
            return false;
        }
    }
    QJsonArray results;
    QByteArray failures;
    for (qsizetype i = 0; i < operations.size(); ++i) {
        const QJsonObject operation = operations[i].toObject();
        const QJsonObject result = evaluate(operation);
        // A failed run says which operation failed and why, on standard error.
        if (result.contains(QLatin1String("error")))
            failures += "error: operation " + QByteArray::number(i + 1) + ": "
                + result.value(QLatin1String("error")).toString().toUtf8() + " \"" + text(operation, "op").toUtf8()
                + "\"\n";
        results.append(result);
    }
    JsonWriter::Options options;
    options.escapeSlashes = false;
    streams.out(JsonWriter::write(results, options) + '\n');
    if (!failures.isEmpty())
        streams.err(failures);
    return failures.isEmpty();
}

} // namespace TranslationEvalKit
