#include "stt/TranscriptJoining.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace TranscriptJoining {

namespace {

const QSet<QString>& continuationWords()
{
    static const QSet<QString> words = [] {
        const char* list[]
            = {"A",         "An",       "The",     "And",    "But",     "Or",    "So",         "Then",      "Because",
               "Although",  "Though",   "While",   "If",     "When",    "Where", "Which",      "Who",       "Whom",
               "Whose",     "What",     "Why",     "How",    "That",    "This",  "These",      "Those",     "There",
               "Here",      "It",       "Its",     "It's",   "We",      "We're", "You",        "You're",    "They",
               "They're",   "He",       "She",     "Me",     "My",      "Our",   "Your",       "Their",     "His",
               "Her",       "Them",     "Us",      "Is",     "Are",     "Was",   "Were",       "Be",        "Been",
               "Being",     "Am",       "Do",      "Does",   "Did",     "Have",  "Has",        "Had",       "Can",
               "Could",     "Would",    "Should",  "Might",  "Must",    "To",    "Of",         "In",        "On",
               "At",        "For",      "With",    "From",   "By",      "About", "Into",       "Onto",      "Over",
               "Under",     "After",    "Before",  "Than",   "As",      "Like",  "Just",       "Also",      "Even",
               "Only",      "Really",   "Very",    "Not",    "No",      "Yes",   "Yeah",       "Okay",      "Actually",
               "Basically", "Maybe",    "Now",     "Still",  "Already", "Again", "Everything", "Something", "Anything",
               "Nothing",   "Everyone", "Someone", "Anyone", "Some",    "Any",   "All",        "Every",     "Each",
               "Other",     "Another",  "More",    "Most",   "Much",    "Many",  "Such",       "Too",       "Well"};
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

const QSet<QString>& abbreviations()
{
    static const QSet<QString> words{QStringLiteral("etc"), QStringLiteral("vs"),  QStringLiteral("mr"),
                                     QStringLiteral("mrs"), QStringLiteral("ms"),  QStringLiteral("dr"),
                                     QStringLiteral("st"),  QStringLiteral("jr"),  QStringLiteral("sr"),
                                     QStringLiteral("inc"), QStringLiteral("ltd"), QStringLiteral("approx")};
    return words;
}

const QSet<QString>& lowercaseNames()
{
    static const QSet<QString> words{QStringLiteral("npm"),    QStringLiteral("npx"),  QStringLiteral("pnpm"),
                                     QStringLiteral("git"),    QStringLiteral("brew"), QStringLiteral("pip"),
                                     QStringLiteral("curl"),   QStringLiteral("sudo"), QStringLiteral("ssh"),
                                     QStringLiteral("kubectl")};
    return words;
}

QString firstGrapheme(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    auto end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QString lastGrapheme(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    auto start = finder.toPreviousBoundary();
    return text.mid(start >= 0 ? start : text.size() - 1);
}

char32_t firstScalar(const QString& character)
{
    auto scalars = character.toUcs4();
    return scalars.isEmpty() ? 0 : scalars.first();
}

bool isLetterOrNumber(const QString& character)
{
    return QChar::isLetterOrNumber(firstScalar(character));
}

bool anyScalarIn(const QString& character, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (char32_t scalar : character.toUcs4()) {
        for (auto [low, high] : ranges) {
            if (scalar >= low && scalar <= high)
                return true;
        }
    }
    return false;
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

QString leadingWord(const QString& piece)
{
    qsizetype end = 0;
    while (end < piece.size() && (piece.at(end).isLetter() || isApostrophe(piece.at(end))))
        ++end;
    return piece.left(end);
}

QString lowerFirstGrapheme(const QString& piece)
{
    QString first = firstGrapheme(piece);
    return first.toLower() + piece.mid(first.size());
}

QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString appended(const QString& result, const QString& piece)
{
    QString last = lastGrapheme(result);
    QString first = firstGrapheme(piece);
    if (isCJKPunctuation(last) || isCJKPunctuation(first))
        return result + piece;
    if (isCJK(last) && isCJK(first))
        return result + piece;
    QString next = piece;
    if (isLetterOrNumber(last) || last == QLatin1String(",") || last == QLatin1String(";")) {
        QString word = leadingWord(piece);
        QString straight = word;
        straight.replace(QChar(0x2019), QLatin1Char('\''));
        if ((word.size() > 1 || word == QLatin1String("A")) && continuationWords().contains(straight))
            next = lowerFirstGrapheme(piece);
    }
    return result + QLatin1Char(' ') + next;
}

}

bool isCJK(const QString& character)
{
    return anyScalarIn(character,
                       {{0x3040, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x2FA1F}});
}

bool isCJKPunctuation(const QString& character)
{
    return anyScalarIn(character,
                       {{0x3000, 0x303F}, {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}});
}

QString join(const QStringList& pieces)
{
    QString result;
    for (const QString& raw : pieces) {
        QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        result = result.isEmpty() ? piece : appended(result, piece);
    }
    return result;
}

QString joinPieces(const QStringList& pieces)
{
    QString result;
    for (const QString& raw : pieces) {
        QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        if (continuesSentence(piece)) {
            if (auto without = withoutContinuationMark(result))
                result = *without;
        }
        result = join({result, piece});
    }
    return result;
}

QString stablePrefix(const QStringList& pieces)
{
    QString joined = joinPieces(pieces);
    return withoutContinuationMark(joined).value_or(joined);
}

bool continuesSentence(const QString& piece)
{
    if (piece.isEmpty() || !QChar::isLower(firstScalar(firstGrapheme(piece))))
        return false;
    qsizetype space = 0;
    while (space < piece.size() && !piece.at(space).isSpace())
        ++space;
    QString word = trimmedOf(piece.left(space), QStringLiteral(",;:!?\u2026\"\u201D)"));
    for (QChar c : word) {
        bool allowed
            = (c.isLetter() && !c.isUpper()) || isApostrophe(c) || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!allowed)
            return false;
    }
    return !lowercaseNames().contains(trimmedOf(word.toLower(), QStringLiteral(".")));
}

std::optional<QString> withoutContinuationMark(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.endsWith(QLatin1String("...")))
        rest.chop(3);
    else if (rest.endsWith(QChar(0x2026)) || rest.endsWith(QLatin1Char('.')))
        rest.chop(1);
    else
        return std::nullopt;
    if (rest.isEmpty())
        return std::nullopt;
    QString last = lastGrapheme(rest);
    if (!isLetterOrNumber(last) || isCJK(last))
        return std::nullopt;
    qsizetype space = rest.size();
    while (space > 0 && !rest.at(space - 1).isSpace())
        --space;
    QString lastWord = rest.mid(space);
    if (lastWord.contains(QLatin1Char('.')) || abbreviations().contains(lastWord.toLower()))
        return std::nullopt;
    return rest;
}

}
