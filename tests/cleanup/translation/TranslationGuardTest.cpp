#include "cleanup/translation/TranslationGuard.h"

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

TEST(TranslationGuardTest, ValuesDictionaryTermsAndQuotedWordsOfTheGuardedTargets)
{
    const QStringList none;
    const QStringList acronyms{QStringLiteral("NIF"), QString(), QStringLiteral("IBAN")};
    const struct {
        const char* name;
        const char* target;
        QString translation;
        QString source;
        QStringList dictionary;
        bool preserved;
    } cases[] = {
        {"numbers kept", "ca", QStringLiteral("Pagueu 250 euros el 03/04/2025."),
         QStringLiteral("Paguen 250 euros el 03/04/2025."), none, true},
        {"date order changed", "ca", QStringLiteral("Pagueu el 2025/04/03."), QStringLiteral("Paguen el 03/04/2025."),
         none, false},
        {"number dropped", "gl", QStringLiteral("Chegan mañá."), QStringLiteral("Llegan 3 mañana."), none, false},
        {"number added", "eu", QStringLiteral("2 bihar datoz."), QStringLiteral("Llegan mañana."), none, false},
        {"other targets pass anything", "de", QStringLiteral("Morgen."), QStringLiteral("Llegan 3 el 03/04/2025."),
         acronyms, true},
        {"Basque suffix after a term", "eu", QStringLiteral("Zure NIFa bidali."), QStringLiteral("Envíe su NIF."),
         acronyms, true},
        {"term lost", "eu", QStringLiteral("Zure zenbakia bidali."), QStringLiteral("Envíe su NIF."), acronyms, false},
        {"term only inside a word", "eu", QStringLiteral("Bidali XNIF."), QStringLiteral("Envíe su NIF."), acronyms,
         false},
        {"term not a whole word of the source", "ca", QStringLiteral("Envieu-ho."), QStringLiteral("Envíe NIFES."),
         acronyms, true},
        {"term is case-sensitive", "ca", QStringLiteral("Envieu el nif."), QStringLiteral("Envíe el NIF."), acronyms,
         false},
        {"quoted keyword kept", "ca", QStringLiteral("Responeu «ANULAR» per cancel·lar."),
         QStringLiteral("Responda «ANULAR» para cancelar."), none, true},
        {"quoted keyword lower-cased", "ca", QStringLiteral("Responeu anular per cancel·lar."),
         QStringLiteral("Responda «ANULAR» para cancelar."), none, false},
        {"curly and straight quotes", "gl", QStringLiteral("Escriba SI ou BAIXA."),
         QStringLiteral("Escriba “SI” o \"BAIXA\"."), none, true},
        {"quoted keyword translated", "gl", QStringLiteral("Escriba SÍ."), QStringLiteral("Escriba “SI”."), none,
         false},
        {"hyphenated keyword", "eu", QStringLiteral("Idatzi BAJA-YA."), QStringLiteral("Escriba «BAJA-YA»."), none,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslationGuard::preservesValues(c.translation, c.source, language(c.target), c.dictionary),
                  c.preserved)
            << c.name;
    }
}
