#include "product/SharedProduct.h"

namespace SharedProduct {

// Function-local statics: built once, on first use, with concurrent first
// readers waiting for the one initialisation.
const QStringList& navigation()
{
    static const QStringList list{QStringLiteral("home"), QStringLiteral("history"), QStringLiteral("dictionary"),
                                  QStringLiteral("preferences")};
    return list;
}

const QStringList& onboardingSteps()
{
    static const QStringList list{QStringLiteral("Permissions"), QStringLiteral("Microphone"),
                                  QStringLiteral("Shortcut"), QStringLiteral("Try it"), QStringLiteral("Ready")};
    return list;
}

const QList<DictationLanguage>& recognitionLanguages()
{
    static const QList<DictationLanguage> list{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("zh"), QStringLiteral("中文")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
        {QStringLiteral("vi"), QStringLiteral("Tiếng Việt")},
        {QStringLiteral("th"), QStringLiteral("ไทย")},
        {QStringLiteral("id"), QStringLiteral("Bahasa Indonesia")},
        {QStringLiteral("ms"), QStringLiteral("Bahasa Melayu")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("uk"), QStringLiteral("Українська")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("sv"), QStringLiteral("Svenska")},
        {QStringLiteral("da"), QStringLiteral("Dansk")},
        {QStringLiteral("no"), QStringLiteral("Norsk")},
        {QStringLiteral("fi"), QStringLiteral("Suomi")},
        {QStringLiteral("el"), QStringLiteral("Ελληνικά")},
        {QStringLiteral("he"), QStringLiteral("עברית")},
        {QStringLiteral("cs"), QStringLiteral("Čeština")},
        {QStringLiteral("sk"), QStringLiteral("Slovenčina")},
        {QStringLiteral("hu"), QStringLiteral("Magyar")},
        {QStringLiteral("ro"), QStringLiteral("Română")},
        {QStringLiteral("bg"), QStringLiteral("Български")},
        {QStringLiteral("hr"), QStringLiteral("Hrvatski")},
        {QStringLiteral("sr"), QStringLiteral("Српски")},
        {QStringLiteral("sl"), QStringLiteral("Slovenščina")},
        {QStringLiteral("ca"), QStringLiteral("Català")},
        {QStringLiteral("fa"), QStringLiteral("فارسی")},
        {QStringLiteral("ta"), QStringLiteral("தமிழ்")},
        {QStringLiteral("te"), QStringLiteral("తెలుగు")},
        {QStringLiteral("bn"), QStringLiteral("বাংলা")},
        {QStringLiteral("ur"), QStringLiteral("اردو")},
        {QStringLiteral("tl"), QStringLiteral("Filipino")},
        {QStringLiteral("sw"), QStringLiteral("Kiswahili")},
        {QStringLiteral("af"), QStringLiteral("Afrikaans")},
        {QStringLiteral("is"), QStringLiteral("Íslenska")},
        {QStringLiteral("lt"), QStringLiteral("Lietuvių")},
        {QStringLiteral("lv"), QStringLiteral("Latviešu")},
        {QStringLiteral("et"), QStringLiteral("Eesti")},
    };
    return list;
}

const QList<TranslationLanguage>& translationLanguages()
{
    // Extra instructions of the translation prompt; Catalan and Basque share
    // the retry text. Locals, so they exist whenever the list is first built.
    const QString catalanGuidance
        = QStringLiteral("Write standard Catalan (the Institut d'Estudis Catalans norm), never Spanish. Translate "
                         "Spanish usted as vostè and ustedes as vostès. Preserve literal data character for character: "
                         "numeric dates stay in their original order and format; dictionary terms and acronyms stay "
                         "exactly as listed. A quoted word the customer must reply with is an operational keyword, not "
                         "prose: keep it untranslated, including its case (for example, «ANULAR» stays «ANULAR»).");
    const QString literalDataRetry = QStringLiteral(
        "An earlier answer changed literal data. Copy every number and numeric date exactly as in the transcript, "
        "including digit order, separators and leading zeros. Do not convert day/month/year dates into year/month/day. "
        "Keep dictionary acronyms and quoted reply keywords unchanged.");
    const QString galicianGuidance = QStringLiteral(
        "Write standard Galician following the Real Academia Galega (RAG) norm. Never write Portuguese or Brazilian "
        "Portuguese: use Galician spelling (ñ, ll, x, -ción, unha, non, coa, grazas) and never ã, õ, ç, lh, você or "
        "não. Translate Spanish usted as vostede and ustedes as vostedes. Preserve literal data character for "
        "character: numeric dates stay in their original order and format; dictionary terms and acronyms stay exactly "
        "as listed. A quoted word the customer must reply with is an operational keyword, not prose: keep it "
        "untranslated, including its case (for example, «ANULAR» stays «ANULAR»).");
    const QString galicianRetry = QStringLiteral(
        "An earlier answer for this transcript came out with Portuguese spelling. Check every word and write only "
        "standard Galician (RAG norm): no Portuguese forms such as ã, õ, ç, lh, você, não, com, uma or muito. An "
        "earlier answer changed literal data. Copy every number and numeric date exactly as in the transcript, "
        "including digit order, separators and leading zeros. Do not convert day/month/year dates into year/month/day. "
        "Keep dictionary acronyms and quoted reply keywords unchanged.");
    const QString basqueGuidance = QStringLiteral(
        "Write standard Basque (euskara batua, the Euskaltzaindia norm), never Spanish. Use the polite zu form for "
        "usted. Translate ordinary Spanish prose while preserving names, product names and literal data character for "
        "character: numeric dates stay in their original order and format; dictionary terms and acronyms stay exactly "
        "as listed (NIF stays NIF, CIF stays CIF). Basque case suffixes may follow those literals without changing "
        "them. A quoted word the customer must reply with is an operational keyword, not prose: keep it untranslated, "
        "including its case (for example, «ANULAR» stays «ANULAR»).");
    static const QList<TranslationLanguage> list{
        {QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English"), QString(), QString()},
        {QStringLiteral("zh-Hans"), QStringLiteral("Simplified Chinese"), QStringLiteral("中文（简体）"), QString(),
         QString()},
        {QStringLiteral("zh-Hant"), QStringLiteral("Traditional Chinese"), QStringLiteral("中文（繁體）"), QString(),
         QString()},
        {QStringLiteral("ja"), QStringLiteral("Japanese"), QStringLiteral("日本語"), QString(), QString()},
        {QStringLiteral("ko"), QStringLiteral("Korean"), QStringLiteral("한국어"), QString(), QString()},
        {QStringLiteral("fr"), QStringLiteral("French"), QStringLiteral("Français"), QString(), QString()},
        {QStringLiteral("es"), QStringLiteral("Spanish"), QStringLiteral("Español"), QString(), QString()},
        {QStringLiteral("ca"), QStringLiteral("Catalan"), QStringLiteral("Català"), catalanGuidance, literalDataRetry},
        {QStringLiteral("gl"), QStringLiteral("Galician"), QStringLiteral("Galego"), galicianGuidance, galicianRetry},
        {QStringLiteral("eu"), QStringLiteral("Basque"), QStringLiteral("Euskara"), basqueGuidance, literalDataRetry},
        {QStringLiteral("de"), QStringLiteral("German"), QStringLiteral("Deutsch"), QString(), QString()},
        {QStringLiteral("pt"), QStringLiteral("Portuguese"), QStringLiteral("Português"), QString(), QString()},
        {QStringLiteral("it"), QStringLiteral("Italian"), QStringLiteral("Italiano"), QString(), QString()},
        {QStringLiteral("vi"), QStringLiteral("Vietnamese"), QStringLiteral("Tiếng Việt"), QString(), QString()},
        {QStringLiteral("th"), QStringLiteral("Thai"), QStringLiteral("ไทย"), QString(), QString()},
        {QStringLiteral("id"), QStringLiteral("Indonesian"), QStringLiteral("Bahasa Indonesia"), QString(), QString()},
        {QStringLiteral("ms"), QStringLiteral("Malay"), QStringLiteral("Bahasa Melayu"), QString(), QString()},
        {QStringLiteral("ru"), QStringLiteral("Russian"), QStringLiteral("Русский"), QString(), QString()},
        {QStringLiteral("ar"), QStringLiteral("Arabic"), QStringLiteral("العربية"), QString(), QString()},
        {QStringLiteral("hi"), QStringLiteral("Hindi"), QStringLiteral("हिन्दी"), QString(), QString()},
        {QStringLiteral("nl"), QStringLiteral("Dutch"), QStringLiteral("Nederlands"), QString(), QString()},
    };
    return list;
}

}
