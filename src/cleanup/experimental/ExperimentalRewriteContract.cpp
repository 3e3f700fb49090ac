#include "cleanup/experimental/ExperimentalRewriteContract.h"

#include "core/text/StrictJson.h"
#include "textrules/CharacterBoundaries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <optional>
#include <vector>

using Kind = ExperimentalRewriteContract::Failure::Kind;

namespace ExperimentalRewriteContract {

namespace {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

qsizetype utf8Size(const QString& text)
{
    // Every UTF-16 unit is at most three UTF-8 bytes; count exactly only when
    // the quick bound does not already settle the limit.
    return text.toUtf8().size();
}

// One pass over the reply's bytes. Every missing expected byte is
// invalidJSON; a well-formed document of another shape is invalidSchema.
class Parser {
public:
    explicit Parser(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    QList<Edit> document()
    {
        space();
        expect('{');
        space();
        if (string() != QLatin1String("edits"))
            throw Failure(Kind::invalidSchema);
        space();
        expect(':');
        space();
        expect('[');
        space();
        QList<Edit> edits;
        if (peek() == ']') {
            ++m_at;
        } else {
            for (;;) {
                edits.append(element());
                space();
                const char next = peek();
                ++m_at;
                if (next == ']')
                    break;
                if (next != ',')
                    throw Failure(Kind::invalidJSON);
                if (edits.size() >= maxEdits)
                    throw Failure(Kind::tooManyEdits);
                space();
            }
        }
        space();
        expect('}');
        space();
        if (m_at != m_bytes.size())
            throw Failure(Kind::invalidJSON);
        return edits;
    }

private:
    Edit element()
    {
        expect('{');
        space();
        std::optional<QString> old;
        std::optional<QString> replacement;
        if (peek() == '}') {
            ++m_at;
        } else {
            for (;;) {
                const QString key = string();
                std::optional<QString>* slot = nullptr;
                if (key == QLatin1String("old"))
                    slot = &old;
                else if (key == QLatin1String("new"))
                    slot = &replacement;
                if (!slot || slot->has_value())
                    throw Failure(Kind::invalidSchema);
                space();
                expect(':');
                space();
                *slot = string();
                space();
                const char next = peek();
                ++m_at;
                if (next == '}')
                    break;
                if (next != ',')
                    throw Failure(Kind::invalidJSON);
                space();
            }
        }
        if (!old || !replacement)
            throw Failure(Kind::invalidSchema);
        return {*old, *replacement};
    }

    void space()
    {
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    // 0 at the end of the reply, which no expected byte equals.
    char peek() const { return m_at < m_bytes.size() ? m_bytes[m_at] : '\0'; }

    void expect(char wanted)
    {
        if (m_at >= m_bytes.size() || m_bytes[m_at] != wanted)
            throw Failure(Kind::invalidJSON);
        ++m_at;
    }

    // The token is cut out by hand (so the walk stays one pass), then decoded
    // by the strict JSON reader.
    QString string()
    {
        const qsizetype start = m_at;
        expect('"');
        for (;;) {
            if (m_at >= m_bytes.size())
                throw Failure(Kind::invalidJSON);
            const auto c = static_cast<unsigned char>(m_bytes[m_at]);
            if (c < 0x20)
                throw Failure(Kind::invalidJSON);
            if (c == '\\') {
                escape();
                continue;
            }
            ++m_at;
            if (c == '"')
                break;
        }
        QByteArray wrapped;
        wrapped.reserve(m_at - start + 2);
        wrapped.append('[').append(m_bytes.constData() + start, m_at - start).append(']');
        // The strict reader resolves every escape and refuses broken UTF-8,
        // unknown escapes and lone surrogates.
        const auto document = StrictJson::parse(wrapped);
        if (!document || !document->isArray() || document->array().size() != 1 || !document->array().at(0).isString())
            throw Failure(Kind::invalidJSON);
        return document->array().at(0).toString();
    }

    // Steps over an escape, so an escaped quote does not end the token; the
    // strict reader checks the escape itself.
    void escape() { m_at += 2; }

    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

struct Placed {
    qsizetype start;
    qsizetype end;
    QString replacement;
};

}

qsizetype characterCount(const QString& text)
{
    const CharacterBoundaries boundaries(text);
    if (boundaries.simple())
        return text.size();
    return qsizetype(boundaries.starts().size()) - 1;
}

QString source(const QString& user)
{
    static const QString continues = QStringLiteral("<continues_sentence/>\n");
    static const QString dictionaryOpen = QStringLiteral("<dictionary>");
    static const QString dictionaryClose = QStringLiteral("</dictionary>\n");
    static const QString open = QStringLiteral("<transcript>");
    static const QString close = QStringLiteral("</transcript>\nReturn only the cleaned transcript.");

    QStringView rest(user);
    if (rest.startsWith(continues))
        rest = rest.mid(continues.size());
    if (rest.startsWith(dictionaryOpen)) {
        const qsizetype end = rest.indexOf(dictionaryClose);
        if (end < 0)
            throw Failure(Kind::requestShape);
        rest = rest.mid(end + dictionaryClose.size());
    }
    if (!rest.startsWith(open) || !rest.endsWith(close) || rest.size() < open.size() + close.size())
        throw Failure(Kind::requestShape);
    const QString transcript = rest.mid(open.size(), rest.size() - open.size() - close.size()).toString();
    if (isBlank(transcript))
        throw Failure(Kind::emptySource);
    if (utf8Size(transcript) > maxSourceBytes)
        throw Failure(Kind::tooLarge);
    return transcript;
}

QList<Edit> decode(const QByteArray& utf8Reply)
{
    if (utf8Reply.size() > maxReplyBytes)
        throw Failure(Kind::tooLarge);
    Parser parser(utf8Reply);
    return parser.document();
}

QList<Edit> decode(const QString& reply)
{
    // A reply far over the limit is refused before it is even converted.
    if (reply.size() > maxReplyBytes)
        throw Failure(Kind::tooLarge);
    return decode(reply.toUtf8());
}

QString apply(const QList<Edit>& edits, const QString& source)
{
    if (isBlank(source))
        throw Failure(Kind::emptySource);
    if (utf8Size(source) > maxSourceBytes)
        throw Failure(Kind::tooLarge);
    if (edits.size() > maxEdits)
        throw Failure(Kind::tooManyEdits);

    const CharacterBoundaries boundaries(source);
    const qsizetype sourceCharacters = characterCount(source);
    std::vector<Placed> placed;
    placed.reserve(edits.size());
    qsizetype changed = 0;
    for (const Edit& edit : edits) {
        if (edit.old.isEmpty())
            throw Failure(Kind::emptyAnchor);
        if (edit.replacement == edit.old)
            throw Failure(Kind::redundantEdit);
        const qsizetype oldCharacters = characterCount(edit.old);
        if (oldCharacters > maxAnchorCharacters)
            throw Failure(Kind::tooBroad);
        if (characterCount(edit.replacement) > std::max<qsizetype>(128, 3 * oldCharacters))
            throw Failure(Kind::tooBroad);
        if (utf8Size(edit.replacement) > maxReplyBytes)
            throw Failure(Kind::tooBroad);
        const qsizetype start = source.indexOf(edit.old, 0, Qt::CaseSensitive);
        if (start < 0)
            throw Failure(Kind::absentAnchor);
        if (source.indexOf(edit.old, start + 1, Qt::CaseSensitive) >= 0)
            throw Failure(Kind::ambiguousAnchor);
        const qsizetype end = start + edit.old.size();
        if (!boundaries.isBoundary(start) || !boundaries.isBoundary(end))
            throw Failure(Kind::characterBoundary);
        for (const Placed& earlier : placed) {
            if (start < earlier.end && earlier.start < end)
                throw Failure(Kind::overlap);
        }
        placed.push_back({start, end, edit.replacement});
        changed += oldCharacters;
    }
    if (sourceCharacters > 80 && 5 * changed > 4 * sourceCharacters)
        throw Failure(Kind::tooBroad);

    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.start > b.start; });
    QString result = source;
    for (const Placed& replacement : placed)
        result.replace(replacement.start, replacement.end - replacement.start, replacement.replacement);
    if (isBlank(result))
        throw Failure(Kind::emptyOutput);
    if (characterCount(result) > std::max<qsizetype>(256, 2 * sourceCharacters))
        throw Failure(Kind::tooBroad);
    return result;
}

}
