#include "llm/Cld2LanguageRecognizer.h"

#include <cld2/public/compact_lang_det.h>

namespace {

QString candidateCode(const char* cld2Code)
{
    const QString code = QString::fromLatin1(cld2Code);
    return code == QLatin1String("no") ? QStringLiteral("nb") : code;
}

}

const Cld2LanguageRecognizer& Cld2LanguageRecognizer::shared()
{
    static const Cld2LanguageRecognizer recognizer;
    return recognizer;
}

std::optional<QString> Cld2LanguageRecognizer::dominantLanguage(const QString& text,
                                                                const QStringList& candidates) const
{
    const QByteArray utf8 = text.toUtf8();
    // Filled with nothing when CLD2 rejects the text: an unknown language then.
    CLD2::Language languages[3] = {CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE};
    int percents[3] = {0, 0, 0};
    int textBytes = 0;
    bool reliable = false;
    CLD2::ExtDetectLanguageSummary(utf8.constData(), int(utf8.size()), true, languages, percents, &textBytes,
                                   &reliable);
    std::optional<QString> best;
    int bestPercent = 0;
    for (int i = 0; i < 3; ++i) {
        if (languages[i] == CLD2::UNKNOWN_LANGUAGE || percents[i] <= 0)
            continue;
        const QString code = candidateCode(CLD2::LanguageCode(languages[i]));
        if (candidates.contains(code) && percents[i] > bestPercent) {
            best = code;
            bestPercent = percents[i];
        }
    }
    return best;
}
