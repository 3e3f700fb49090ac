#include "usage/UsageStatistics.h"

#include "core/text/IcuText.h"

#include <QSet>
#include <memory>
#include <unicode/brkiter.h>

using namespace Qt::StringLiterals;

namespace UsageStatistics {

bool isUsageEngine(const QString& engine)
{
    static const QSet<QString> notUsage{u"test"_s, u"selftest"_s,   u"fixture"_s,
                                        u"mock"_s, u"diagnostic"_s, u"benchmark"_s};
    const QString name = engine.trimmed().toLower();
    bool hasLetter = false;
    QString token;
    const auto tokenIsUsage = [&] { return token.isEmpty() || !notUsage.contains(token); };
    for (const char32_t code : name.toUcs4()) {
        const bool letter = QChar::isLetter(code);
        hasLetter = hasLetter || letter;
        if (letter || QChar::isNumber(code)) {
            token.append(QString::fromUcs4(&code, 1));
            continue;
        }
        if (!tokenIsUsage())
            return false;
        token.clear();
    }
    return hasLetter && tokenIsUsage();
}

qint64 wordCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Making a word iterator loads its rules; one per thread is reused.
    thread_local std::unique_ptr<icu::BreakIterator> words = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!words)
        return 0;
    const icu::UnicodeString alias = IcuText::alias(text);
    words->setText(alias);
    qint64 count = 0;
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE; end = words->next()) {
        if (words->getRuleStatus() >= UBRK_WORD_NONE_LIMIT)
            ++count;
    }
    // The iterator must not keep pointing into the text once it is gone.
    static const icu::UnicodeString nothing;
    words->setText(nothing);
    return count;
}

}
