#include "core/text/TextUtils.h"

#include "core/text/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <memory>

namespace {
const icu::Normalizer2& normalizer(bool compose)
{
    UErrorCode status = U_ZERO_ERROR;
    // The instances are owned by ICU, created once and safe to share.
    const icu::Normalizer2* n
        = compose ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || !n)
        qFatal("ICU normalisation data is missing: %s", u_errorName(status));
    return *n;
}

icu::UnicodeString normalized(const icu::UnicodeString& text, bool compose)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = normalizer(compose).normalize(text, status);
    return U_SUCCESS(status) ? out : text;
}

// Break iterators carry state, so each call clones the one prototype (a
// clone is much cheaper than creating from the rules again).
std::unique_ptr<icu::BreakIterator> characterIterator()
{
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !it)
            qFatal("ICU break iterator data is missing: %s", u_errorName(status));
        return it;
    }();
    return std::unique_ptr<icu::BreakIterator>(prototype->clone());
}
}

namespace TextUtils {

qsizetype graphemeCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    auto it = characterIterator();
    const auto input = IcuText::alias(text);
    it->setText(input);
    qsizetype count = 0;
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        ++count;
    return count;
}

QString nfc(const QString& text)
{
    const auto input = IcuText::alias(text);
    UErrorCode status = U_ZERO_ERROR;
    if (normalizer(true).isNormalized(input, status) && U_SUCCESS(status))
        return text;
    return IcuText::toQString(normalized(input, true));
}

QString folded(const QString& text, FoldOptions options)
{
    icu::UnicodeString work = normalized(IcuText::alias(text), false);
    if (options.diacriticInsensitive) {
        icu::UnicodeString stripped;
        for (int32_t i = 0; i < work.length();) {
            const UChar32 c = work.char32At(i);
            if (u_charType(c) != U_NON_SPACING_MARK)
                stripped.append(c);
            i += U16_LENGTH(c);
        }
        work = stripped;
    }
    if (options.caseInsensitive)
        work.foldCase();
    return IcuText::toQString(normalized(work, true));
}

bool equalNormalized(const QString& a, const QString& b)
{
    return a == b || nfc(a) == nfc(b);
}
}
