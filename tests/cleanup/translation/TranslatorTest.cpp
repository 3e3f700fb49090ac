#include "cleanup/translation/Translator.h"
#include "cleanup/ScriptedRewriteModel.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "core/store/InMemoryDefaults.h"
#include "product/LLMError.h"
#include "product/Settings.h"
#include "support/TaskProbe.h"

#include <gtest/gtest.h>

namespace {

const TranslationLanguage& language(const char* code)
{
    return TranslationLanguage::find(QString::fromLatin1(code));
}

struct Run {
    std::shared_ptr<TaskProbe<Translator::Translation>> probe;
    std::shared_ptr<ScriptedRewriteModel> model;
};

Run translate(const QString& text, const char* target, ScriptedRewriteModel::Answer answer,
              const QString& dictionary = {}, double timeoutSeconds = 20)
{
    Settings settings{std::make_shared<InMemoryDefaults>()};
    settings.setDictionaryText(dictionary);
    auto model = std::make_shared<ScriptedRewriteModel>(std::move(answer), QStringLiteral("model-x"));
    auto run = probe(
        Translator::translate(text, language(target), settings, std::chrono::duration<double>(timeoutSeconds), model));
    return {run, model};
}

QString payload(const LLMRequest& request)
{
    QString text = request.user;
    text.remove(QStringLiteral("<transcript>"));
    text.remove(QStringLiteral("</transcript>\nReturn only the translation."));
    return text;
}

} // namespace

TEST(TranslatorTest, SystemPromptCarriesTheTargetsRulesInOrder)
{
    const QString spanish = Translator::system(language("es"), {}, false);
    EXPECT_TRUE(spanish.startsWith(QStringLiteral("You translate dictated speech for a voice-typing tool.")));
    EXPECT_TRUE(spanish.contains(QStringLiteral("into Spanish (Español). Whatever you return")));
    EXPECT_TRUE(spanish.endsWith(QStringLiteral("If the transcript contains no real speech, return an empty string.")));
    EXPECT_TRUE(Translator::system(language("es"), {QStringLiteral("NIF"), QStringLiteral("IBAN")}, true)
                    .endsWith(QStringLiteral("return an empty string.\n- Spell these "
                                             "terms exactly like this: NIF; IBAN")));

    const TranslationLanguage& galician = language("gl");
    const QString retry = Translator::system(galician, {}, true);
    EXPECT_TRUE(
        retry.endsWith(QStringLiteral("\n- ") + galician.guidance + QStringLiteral("\n- ") + galician.retryGuidance));
    EXPECT_FALSE(Translator::system(galician, {}, false).contains(galician.retryGuidance));
    EXPECT_EQ(Translator::user(QStringLiteral("hola")),
              QStringLiteral("<transcript>hola</transcript>\nReturn only the translation."));
}

TEST(TranslatorTest, TranslatesLongTextSectionBySectionAndRaisesAShortTimeout)
{
    QString text;
    while (text.size() < 4000)
        text += QStringLiteral("This is one more sentence of a long dictation. ");
    auto run = translate(
        text.trimmed(), "fr",
        [](const LLMRequest& request) {
            return QStringLiteral("[") + QString::number(payload(request).size()) + QStringLiteral("]");
        },
        {}, 6);
    ASSERT_TRUE(run.probe->done);
    ASSERT_TRUE(run.probe->value);
    const auto requests = run.model->requests();
    EXPECT_GE(requests.size(), 3);
    QStringList expected;
    for (const LLMRequest& request : requests) {
        EXPECT_EQ(request.timeout, std::chrono::seconds(15));
        EXPECT_LE(payload(request).size(), LongTextProcessing::sectionCharacterLimit);
        expected.append(QStringLiteral("[") + QString::number(payload(request).size()) + QStringLiteral("]"));
    }
    EXPECT_EQ(run.probe->value->text, expected.join(QLatin1Char(' ')));
    EXPECT_EQ(run.probe->value->clientName, QStringLiteral("model-x"));

    auto empty = translate(QString(), "fr", [](const LLMRequest&) { return QStringLiteral("x"); });
    ASSERT_TRUE(empty.probe->value);
    EXPECT_TRUE(empty.probe->value->text.isEmpty());
    EXPECT_TRUE(empty.model->requests().isEmpty());
}

TEST(TranslatorTest, RetriesAGuardedTargetOnceWithTheStrongerRule)
{
    const QString source = QStringLiteral("No tenemos ninguna incidencia.");
    // Portuguese first, Galician on the retry.
    auto recovered = translate(source, "gl", [](const LLMRequest& request) {
        return request.system.contains(language("gl").retryGuidance) ? QStringLiteral("Non temos ningunha incidencia.")
                                                                     : QStringLiteral("Você não tem nenhuma.");
    });
    ASSERT_TRUE(recovered.probe->value);
    EXPECT_EQ(recovered.probe->value->text, QStringLiteral("Non temos ningunha incidencia."));
    EXPECT_EQ(recovered.model->requests().size(), 2);

    const struct {
        const char* name;
        const char* target;
        QString source;
        QString answer;
        QString message;
        int requests;
    } failures[] = {
        {"Portuguese twice", "gl", source, QStringLiteral("Você não tem."),
         QStringLiteral("kept Portuguese spelling after a retry"), 2},
        {"number lost twice", "ca", QStringLiteral("Són 25 euros."), QStringLiteral("Són euros."),
         QStringLiteral("Translation could not preserve the complete input."), 2},
        {"address changed, no retry", "fr", QStringLiteral("Write to ana@example.com"),
         QStringLiteral("Écrivez à ana@exemple.com"), QStringLiteral("Translation changed an email address"), 1},
    };
    for (const auto& c : failures) {
        auto run = translate(c.source, c.target, [answer = c.answer](const LLMRequest&) { return answer; });
        ASSERT_TRUE(run.probe->done) << c.name;
        EXPECT_FALSE(run.probe->value) << c.name;
        try {
            std::rethrow_exception(run.probe->error);
        } catch (const LLMError& error) {
            EXPECT_EQ(error.kind(), LLMError::Kind::badResponse) << c.name;
            EXPECT_TRUE(error.detail().contains(c.message)) << c.name << ": " << error.detail().toStdString();
        } catch (...) {
            ADD_FAILURE() << c.name << ": not an LLMError";
        }
        EXPECT_EQ(run.model->requests().size(), c.requests) << c.name;
    }
}

TEST(TranslatorTest, AFailedOrCancelledSectionEndsTheWholeTranslation)
{
    QString text;
    while (text.size() < 4000)
        text += QStringLiteral("This is one more sentence of a long dictation. ");

    // The provider fails on the second section: its error, unchanged, and no
    // partial translation.
    auto failing = translate(text, "de", [calls = std::make_shared<int>(0)](const LLMRequest&) -> QString {
        if (++*calls == 2)
            throw LLMError::http(503, QStringLiteral("busy"));
        return QStringLiteral("Satz.");
    });
    ASSERT_TRUE(failing.probe->done);
    EXPECT_FALSE(failing.probe->value);
    EXPECT_TRUE(failing.probe->failedWith<LLMError>());
    EXPECT_EQ(failing.model->requests().size(), 2);

    // Cancelled while the first section is answered: nothing more is asked.
    Settings settings{std::make_shared<InMemoryDefaults>()};
    CancellationSource cancel;
    auto model = std::make_shared<ScriptedRewriteModel>([&](const LLMRequest&) {
        cancel.cancel();
        return QStringLiteral("Satz.");
    });
    LLMCallContext context;
    context.cancellation = cancel.token();
    auto cancelled
        = probe(Translator::translate(text, language("de"), settings, std::chrono::seconds(20), model, context));
    ASSERT_TRUE(cancelled->done);
    EXPECT_TRUE(cancelled->failedWith<CancellationError>());
    EXPECT_EQ(model->requests().size(), 1);
}

TEST(TranslatorTest, SendsTheDictionaryTermsOfTheSettings)
{
    auto run = translate(
        QStringLiteral("Envíe su NIF."), "eu", [](const LLMRequest&) { return QStringLiteral("Bidali zure NIFa."); },
        QStringLiteral("NIF\nIBAN"));
    ASSERT_TRUE(run.probe->value);
    EXPECT_EQ(run.probe->value->text, QStringLiteral("Bidali zure NIFa."));
    ASSERT_EQ(run.model->requests().size(), 1);
    EXPECT_TRUE(run.model->requests()[0].system.endsWith(QStringLiteral("exactly like this: NIF; IBAN")))
        << run.model->requests()[0].system.right(80).toStdString();
}
