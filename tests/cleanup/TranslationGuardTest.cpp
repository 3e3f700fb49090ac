#include "cleanup/TranslationGuard.h"

#include <gtest/gtest.h>

namespace {

const TranslationLanguage& language(const char* code)
{
    return TranslationLanguage::find(QString::fromLatin1(code));
}

} // namespace

TEST(TranslationGuardTest, PortugueseMarkersInGalician)
{
    const struct {
        const char* name;
        QString translation;
        QString source;
        QStringList markers;
    } cases[] = {
        {"clean Galician",
         QStringLiteral("Non temos ningunha incidencia."),
         QStringLiteral("No tenemos ninguna incidencia."),
         {}},
        {"listed words, in order, once",
         QStringLiteral("Não temos nenhuma incidência. Não!"),
         QStringLiteral("No tenemos ninguna incidencia."),
         {QStringLiteral("não"), QStringLiteral("nenhuma")}},
        {"cedilla and tilde",
         QStringLiteral("A informação está bem, irmãos"),
         QStringLiteral("x"),
         {QStringLiteral("informação"), QStringLiteral("irmãos")}},
        {"lh", QStringLiteral("Trabalho feito"), QStringLiteral("x"), {QStringLiteral("trabalho")}},
        {"lh the source also holds", QStringLiteral("Fala con Coelho"), QStringLiteral("Habla con Coelho"), {}},
        {"malhumor", QStringLiteral("Está malhumorado"), QStringLiteral("x"), {}},
        {"agem and agens",
         QStringLiteral("A mensagem e as viagens"),
         QStringLiteral("x"),
         {QStringLiteral("mensagem"), QStringLiteral("viagens")}},
        {"capitals are compared lower-cased", QStringLiteral("VOCÊ"), QStringLiteral("x"), {QStringLiteral("você")}},
        {"decomposed input is composed first",
         QStringLiteral("na\u0303o"),
         QStringLiteral("x"),
         {QStringLiteral("não")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslationGuard::portugueseMarkers(c.translation, c.source), c.markers) << c.name;
        EXPECT_EQ(TranslationGuard::problems(c.translation, c.source, language("gl")), c.markers) << c.name;
        EXPECT_TRUE(TranslationGuard::problems(c.translation, c.source, language("pt")).isEmpty()) << c.name;
    }
    EXPECT_EQ(TranslationGuard::portugueseWords().size(), 22);
}
