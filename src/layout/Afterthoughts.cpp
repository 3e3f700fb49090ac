// Sentences after a spoken list: an afterthought, a reference back to one
// item, a closing question.
#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutWords.h"
#include "layout/SentenceForms.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const Regex& afterthought()
{
    static const Regex r(
        uR"(\s*(?:(?:oh\s*,?\s+and|oh\s*,\s*also|and\s+one\s+more\s+thing|one\s+more\s+thing|and\s+also|by\s+the\s+way|oh\s*,?\s+et|ah\s*,?\s+et|autre\s+chose|une\s+derni[eè]re\s+chose|en\s+passant)\b|(?:also|plus|aussi)\s*,|哦对了|对了|對了|另外|还有|還有|顺便|順便))"_s,
        Regex::Option::CaseInsensitive);
    return r;
}

const Regex& singularBackReference()
{
    static const Regex r(uR"(\bits\b|它的)"_s, Regex::Option::CaseInsensitive);
    return r;
}
}

namespace LayoutIntent {
bool opensWithAfterthought(const QString& sentence)
{
    return afterthought().matchAt(prepared(sentence), 0).has_value();
}

bool refersBackToOneItem(const QString& sentence)
{
    return singularBackReference().contains(classified(sentence));
}

bool isQuestion(const QString& sentence)
{
    const auto mark = lastMark(sentence);
    return mark && (*mark == u'?' || *mark == u'？');
}

bool endsWithQuestionOrExclamation(const QString& sentence)
{
    const auto mark = lastMark(sentence);
    return mark && (*mark == u'?' || *mark == u'？' || *mark == u'!' || *mark == u'！');
}

const QSet<QString>& pronounOrDeterminer()
{
    return LayoutWords::pronounOrDeterminer();
}

bool isColonIntro(const QString& sentence, int itemCount)
{
    const auto mark = lastMark(sentence);
    if (mark && (*mark == u':' || *mark == u'：'))
        return true;
    if (opensCompletedHaveReport(sentence) || opensAdverbedPastReport(sentence))
        return false;
    const QString c = classified(sentence);
    if (chineseCompletedReport().contains(c))
        return false;
    if (hasReportForm(sentence) || !subjectFramesSupported(sentence))
        return false;
    if (matchesNeedIntro(c))
        return true;
    const auto count = countPhraseValue(sentence);
    return count && *count == itemCount && !isNarrative(sentence);
}

QString remainder(const QString& sentence, const OrdinalMatch& match)
{
    return LayoutChars::trimmedBlanks(QStringView(sentence).mid(std::min(match.range.end(), sentence.size())))
        .toString();
}
}
