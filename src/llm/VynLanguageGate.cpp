#include "llm/VynLanguageGate.h"

#include "llm/Cld2LanguageRecognizer.h"

#include <QStringView>
#include <unicode/uchar.h>

namespace VynLanguageGate {

namespace {

QSet<QString> wordSet(std::initializer_list<const char16_t*> words)
{
    QSet<QString> set;
    for (const char16_t* word : words)
        set.insert(QString::fromUtf16(word));
    return set;
}

// Walks the Unicode scalars of a UTF-16 text.
template <typename Visit>
void forEachScalar(const QString& text, Visit&& visit)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t scalar = data[i].unicode();
        if (data[i].isHighSurrogate() && i + 1 < size && data[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(data[i], data[i + 1]);
            ++i;
        }
        if (!visit(scalar))
            return;
    }
}

bool isLetterOrMark(char32_t scalar)
{
    return QChar::isLetter(scalar) || QChar::isMark(scalar);
}

}

const QSet<QString>& otherLatinWords()
{
    static const QSet<QString> words = wordSet({
        u"le",       u"la",        u"les",     u"des",    u"du",    u"au",        u"aux",      u"est",
        u"et",       u"une",       u"que",     u"qui",    u"pour",  u"avec",      u"pas",      u"je",
        u"tu",       u"nous",      u"vous",    u"ils",    u"elle",  u"sur",       u"dans",     u"ce",
        u"cette",    u"mais",      u"ou",      u"sont",   u"merci", u"bonjour",   u"salut",    u"oui",
        u"non",      u"tr\u00e8s", u"euh",     u"peux",   u"fait",  u"quand",     u"c'est",    u"j'ai",
        u"il",       u"se",        u"leur",    u"avez",   u"suis",  u"\u00eatre", u"el",       u"los",
        u"las",      u"es",        u"y",       u"por",    u"para",  u"con",       u"del",      u"pero",
        u"como",     u"est\u00e1", u"gracias", u"hola",   u"muy",   u"s\u00ed",   u"n\u00e3o", u"voc\u00ea",
        u"obrigado", u"che",       u"sono",    u"grazie", u"ciao",  u"questo",    u"der",      u"und",
        u"ist",      u"nicht",     u"ich",     u"wir",    u"ein",   u"eine",      u"mit",      u"f\u00fcr",
        u"auf",      u"auch",      u"danke",   u"bitte",  u"hallo", u"ja",        u"nein",     u"sehr",
        u"das",      u"den",       u"dem",     u"zu",     u"wie",
    });
    return words;
}

const QSet<QString>& englishWords()
{
    static const QSet<QString> words = wordSet({
        u"the",   u"and",   u"is",     u"are",    u"to",   u"of",    u"you",  u"it",   u"that", u"this",  u"we",
        u"i",     u"can",   u"for",    u"with",   u"on",   u"not",   u"be",   u"have", u"do",   u"what",  u"my",
        u"your",  u"will",  u"should", u"please", u"just", u"so",    u"but",  u"if",   u"in",   u"at",    u"was",
        u"me",    u"a",     u"an",     u"it's",   u"i'm",  u"don't", u"they", u"he",   u"she",  u"there", u"from",
        u"about", u"would", u"could",  u"let's",  u"our",  u"them",  u"as",
    });
    return words;
}

bool isCJK(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3000 && c <= 0x318F) || (c >= 0x31A0 && c <= 0x31BF)
        || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF)
        || (c >= 0x20000 && c <= 0x3134F);
}

bool looksLikeOtherLatinLanguage(const QString& text)
{
    QString lowered = text.toLower();
    lowered.replace(QChar(0x2019), QLatin1Char('\''));
    const auto& other = otherLatinWords();
    const auto& english = englishWords();
    int otherCount = 0;
    int englishCount = 0;
    QString word;
    auto finishWord = [&] {
        qsizetype begin = 0;
        qsizetype end = word.size();
        while (begin < end && word.at(begin) == QLatin1Char('\''))
            ++begin;
        while (end > begin && word.at(end - 1) == QLatin1Char('\''))
            --end;
        if (begin < end) {
            const QString trimmed = (begin == 0 && end == word.size()) ? word : word.mid(begin, end - begin);
            if (other.contains(trimmed))
                ++otherCount;
            if (english.contains(trimmed))
                ++englishCount;
        }
        word.clear();
    };
    // A mark joins the grapheme cluster of the scalar before it, so it
    // belongs to whatever that cluster is: part of a word or a separator.
    bool inWord = false;
    forEachScalar(lowered, [&](char32_t scalar) {
        const bool mark = QChar::isMark(scalar);
        const bool wordScalar
            = mark ? inWord : (scalar == U'\'' || u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC));
        if (wordScalar) {
            if (QChar::requiresSurrogates(scalar)) {
                word.append(QChar::highSurrogate(scalar));
                word.append(QChar::lowSurrogate(scalar));
            } else {
                word.append(QChar(char16_t(scalar)));
            }
        } else if (inWord) {
            finishWord();
        }
        inWord = wordScalar;
        return true;
    });
    if (inWord)
        finishWord();
    return otherCount >= 2 && englishCount < otherCount;
}

QStringList otherLanguages(const QStringList& languages)
{
    QStringList result;
    for (const QString& code : languages) {
        if (code == QLatin1String("en") || code == QLatin1String("zh"))
            continue;
        const QString identifier = code == QLatin1String("no") ? QStringLiteral("nb") : code;
        if (!result.contains(identifier))
            result.append(identifier);
    }
    return result;
}

bool isEnglish(const QString& text, const QStringList& languages, const ConstrainedLanguageRecognizer* recognizer)
{
    if (text.isEmpty())
        return false;
    bool cjk = false;
    qsizetype letters = 0;
    qsizetype asciiLetters = 0;
    forEachScalar(text, [&](char32_t scalar) {
        if (isCJK(scalar)) {
            cjk = true;
            return false;
        }
        if (isLetterOrMark(scalar)) {
            ++letters;
            if (scalar <= 0x7F)
                ++asciiLetters;
        }
        return true;
    });
    if (cjk || letters == 0)
        return false;
    if (double(asciiLetters) / double(letters) < minimumASCIILetterShare)
        return false;
    if (looksLikeOtherLatinLanguage(text))
        return false;
    const QStringList others = otherLanguages(languages);
    if (others.isEmpty())
        return true;
    const ConstrainedLanguageRecognizer& used = recognizer ? *recognizer : Cld2LanguageRecognizer::shared();
    const auto dominant = used.dominantLanguage(text, QStringList{QStringLiteral("en")} + others);
    return dominant && *dominant == QLatin1String("en");
}

bool isEnglish(const QStringList& texts, const QStringList& languages, const ConstrainedLanguageRecognizer* recognizer)
{
    if (texts.isEmpty())
        return false;
    for (const QString& text : texts)
        if (!isEnglish(text, languages, recognizer))
            return false;
    return true;
}

}
