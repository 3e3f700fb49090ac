#include "textrules/CleanupLanguagePolicy.h"

#include "core/text/Regex.h"
#include "textrules/LanguageRecognizer.h"

using namespace Qt::StringLiterals;

namespace {
qsizetype letterCount(const QString& text)
{
    qsizetype count = 0;
    for (const uint scalar : text.toUcs4()) {
        if (QChar::isLetter(scalar))
            ++count;
    }
    return count;
}

bool isEnglishOrChinese(const QString& language)
{
    return language == u"en" || language == u"zh" || language == u"zh-hant";
}
}

namespace CleanupLanguagePolicy {

bool permitsWordRemoval(const QString& text, const std::optional<QStringList>& languages)
{
    if (!languages)
        return true;
    if (languages->isEmpty())
        return false;
    for (const QString& code : *languages) {
        const QString base = code.toLower().section(u'-', 0, 0);
        if (base != u"en" && base != u"zh")
            return false;
    }
    if (letterCount(text) < 20)
        return true;
    const auto top = LanguageRecognizer::dominantLanguage(text);
    if (!top || top->probability < 0.8)
        return true;
    if (isEnglishOrChinese(top->language))
        return true;
    // A hesitation at the start can tip the recogniser towards another
    // language; the rest must then be clearly English.
    static const Regex leadingHesitation(uR"((?i)^\s*(?:um+|uh+|erm+|er)[,，]\s*)"_s);
    const QString rest = leadingHesitation.replace(text, QString());
    if (rest == text)
        return false;
    const auto again = LanguageRecognizer::dominantLanguage(rest);
    return again && again->language == u"en" && again->probability >= 0.95;
}
}
