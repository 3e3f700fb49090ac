#include "core/text/WordBreaks.h"

#include "core/text/IcuText.h"

#include <unicode/brkiter.h>

#include <memory>

namespace {

// Creating a word iterator loads its rules and dictionaries; cloning the
// prototype is cheap and keeps each call independent of other threads.
std::unique_ptr<icu::BreakIterator> wordIterator()
{
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return prototype ? std::unique_ptr<icu::BreakIterator>(prototype->clone()) : nullptr;
}

}

namespace WordBreaks {

QList<Range> words(const QString& text)
{
    QList<Range> ranges;
    std::unique_ptr<icu::BreakIterator> it = wordIterator();
    if (!it || text.isEmpty())
        return ranges;
    const icu::UnicodeString alias = IcuText::alias(text);
    it->setText(alias);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        if (it->getRuleStatus() != UBRK_WORD_NONE)
            ranges.append({start, end - start});
    }
    return ranges;
}

}
