// Sentence spans of an accepted rewrite and the parts of a letter said in
// one paragraph.
#include "core/text/Regex.h"
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"
#include "layout/LayoutStructure.h"
#include "layout/ParagraphLayout.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The trimmed part of [from, from + length) and where it starts.
std::pair<qsizetype, qsizetype> trimmedRange(const QString& text, qsizetype from, qsizetype length)
{
    qsizetype b = from;
    qsizetype e = from + length;
    while (b < e && text.at(b).isSpace())
        ++b;
    while (e > b && text.at(e - 1).isSpace())
        --e;
    return {b, e - b};
}
}

namespace LayoutStructure {

std::vector<Span> spans(const QString& text, std::optional<std::pair<qsizetype, qsizetype>> range)
{
    const auto [from, length] = range.value_or(std::pair<qsizetype, qsizetype>{0, text.size()});
    const qsizetype end = from + length;
    std::vector<Span> out;
    qsizetype cursor = from;
    for (const QString& sentence : ParagraphLayout::split(text.mid(from, length))) {
        const qsizetype found = text.indexOf(sentence, cursor);
        if (found < 0 || found + sentence.size() > end)
            return {};
        const auto [start, size] = trimmedRange(text, found, sentence.size());
        if (size > 0)
            out.push_back({start, size, text.mid(start, size)});
        cursor = found + sentence.size();
    }
    return out;
}

std::optional<Letter> parseLetter(const std::vector<Span>& spans, const QString& source)
{
    if (spans.size() < 2)
        return std::nullopt;
    const Span& first = spans.front();
    const auto g = LayoutIntent::greetingLength(first.text);
    if (!g)
        return std::nullopt;
    const QString& lastText = spans.back().text;
    const auto closing = LayoutIntent::closingSentence().firstMatch(lastText);
    if (!closing)
        return std::nullopt;
    Letter letter;
    letter.greeting = LayoutChars::trimmedBlanks(QStringView(first.text).left(*g)).toString();
    const auto [restStart, restLength] = trimmedRange(source, first.start + *g, first.length - *g);
    if (restLength > 0)
        letter.body.push_back({restStart, restLength, source.mid(restStart, restLength)});
    for (std::size_t i = 1; i + 1 < spans.size(); ++i)
        letter.body.push_back(spans[i]);
    if (letter.body.empty())
        return std::nullopt;
    const QString name = closing->captured(lastText, 3);
    if (name.isEmpty()) {
        letter.closing = lastText;
        return letter;
    }
    const QString punctuation = LayoutChars::trimmedBlanks(closing->captured(lastText, 2)).toString();
    if (punctuation.isEmpty())
        return std::nullopt;
    letter.closing = closing->captured(lastText, 1) + punctuation + u"\n"_s + name + closing->captured(lastText, 4);
    return letter;
}
}
