#include "llm/StreamChunk.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

constexpr int maxDepth = 64;

// A strict JSON reader over the chunk's bytes. Every method returns false on
// anything it does not accept; the caller then falls back to QJsonDocument.
class Scanner {
public:
    explicit Scanner(QByteArrayView text)
        : m_p(text.data())
        , m_end(text.data() + text.size())
    {
    }

    void ws()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool atEnd() const { return m_p == m_end; }
    char peek() const { return m_p < m_end ? *m_p : '\0'; }
    bool take(char c)
    {
        ws();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    // A string; decoded into `out` when given.
    bool string(QString* out)
    {
        if (peek() != '"')
            return false;
        ++m_p;
        const char* start = m_p;
        bool escaped = false;
        while (m_p < m_end && *m_p != '"') {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c < 0x20)
                return false;
            if (c == '\\') {
                escaped = true;
                if (++m_p >= m_end)
                    return false;
            }
            ++m_p;
        }
        if (m_p >= m_end)
            return false;
        const char* stop = m_p++;
        if (!escaped) {
            if (out)
                *out = QString::fromUtf8(start, stop - start);
            return true;
        }
        return decodeEscaped(start, stop, out);
    }

    bool literal(const char* word)
    {
        for (const char* w = word; *w; ++w, ++m_p)
            if (m_p >= m_end || *m_p != *w)
                return false;
        return true;
    }

    // A number; `text` receives its extent.
    bool number(QByteArrayView* text = nullptr)
    {
        const char* start = m_p;
        if (peek() == '-')
            ++m_p;
        if (peek() == '0') {
            ++m_p;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_p;
        } else {
            return false;
        }
        if (peek() == '.') {
            ++m_p;
            if (!(peek() >= '0' && peek() <= '9'))
                return false;
            while (peek() >= '0' && peek() <= '9')
                ++m_p;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_p;
            if (peek() == '+' || peek() == '-')
                ++m_p;
            if (!(peek() >= '0' && peek() <= '9'))
                return false;
            while (peek() >= '0' && peek() <= '9')
                ++m_p;
        }
        if (text)
            *text = QByteArrayView(start, m_p - start);
        return true;
    }

    // Any value, checked and passed over.
    bool skip(int depth)
    {
        if (depth > maxDepth)
            return false;
        ws();
        switch (peek()) {
        case '"':
            return string(nullptr);
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        case '[': {
            ++m_p;
            if (take(']'))
                return true;
            do {
                if (!skip(depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        }
        case '{': {
            ++m_p;
            if (take('}'))
                return true;
            do {
                ws();
                if (!string(nullptr) || !take(':') || !skip(depth + 1))
                    return false;
            } while (take(','));
            return take('}');
        }
        default:
            return number();
        }
    }

    // A member value kept as a field: a string, null, or something else.
    bool field(StreamChunk::Field& out, int depth)
    {
        ws();
        if (out.kind != StreamChunk::Kind::absent)
            return false; // repeated member
        if (peek() == '"') {
            out.kind = StreamChunk::Kind::string;
            return string(&out.text);
        }
        if (peek() == 'n') {
            out.kind = StreamChunk::Kind::null;
            return literal("null");
        }
        out.kind = StreamChunk::Kind::other;
        return skip(depth);
    }

    // Runs `member(key)` for each member of an object; false when the object
    // or a member is not accepted.
    template <typename Member>
    bool object(Member member)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            ws();
            QString key;
            if (!string(&key) || !take(':') || !member(key))
                return false;
        } while (take(','));
        return take('}');
    }

private:
    bool decodeEscaped(const char* from, const char* to, QString* out)
    {
        QByteArray plain;
        QString result;
        auto flush = [&] {
            result += QString::fromUtf8(plain);
            plain.clear();
        };
        for (const char* p = from; p < to; ++p) {
            if (*p != '\\') {
                plain += *p;
                continue;
            }
            ++p;
            switch (*p) {
            case '"':
                plain += '"';
                break;
            case '\\':
                plain += '\\';
                break;
            case '/':
                plain += '/';
                break;
            case 'b':
                plain += '\b';
                break;
            case 'f':
                plain += '\f';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            case 't':
                plain += '\t';
                break;
            case 'u': {
                char16_t unit = 0;
                if (!hex4(p + 1, to, unit))
                    return false;
                p += 4;
                flush();
                if (QChar::isHighSurrogate(unit)) {
                    char16_t low = 0;
                    if (p + 2 >= to || p[1] != '\\' || p[2] != 'u' || !hex4(p + 3, to, low)
                        || !QChar::isLowSurrogate(low))
                        return false;
                    p += 6;
                    result += QChar(unit);
                    result += QChar(low);
                } else if (QChar::isLowSurrogate(unit)) {
                    return false;
                } else {
                    result += QChar(unit);
                }
                break;
            }
            default:
                return false;
            }
        }
        flush();
        if (out)
            *out = result;
        return true;
    }

    static bool hex4(const char* p, const char* end, char16_t& unit)
    {
        if (end - p < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = p[i];
            const int digit = (c >= '0' && c <= '9') ? c - '0'
                : (c >= 'a' && c <= 'f')             ? c - 'a' + 10
                : (c >= 'A' && c <= 'F')             ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            unit = char16_t(unit * 16 + digit);
        }
        return true;
    }

    const char* m_p;
    const char* m_end;
};

StreamChunk::Field fieldOf(const QJsonObject& object, const char* name)
{
    const auto value = object.value(QLatin1String(name));
    if (value.isUndefined())
        return {};
    if (value.isNull())
        return {StreamChunk::Kind::null, {}};
    if (value.isString())
        return {StreamChunk::Kind::string, value.toString()};
    return {StreamChunk::Kind::other, {}};
}

}

std::optional<StreamChunk> StreamChunk::scan(QByteArrayView json)
{
    Scanner s(json);
    StreamChunk chunk;
    bool seenChoices = false;
    bool seenTier = false;
    bool seenError = false;
    bool choicesOK = true;
    const bool ok = s.object([&](const QString& key) {
        if (key == QLatin1String("choices")) {
            if (seenChoices)
                return false;
            seenChoices = true;
            s.ws();
            if (s.peek() != '[') {
                choicesOK = false;
                return s.skip(1);
            }
            s.take('[');
            if (s.take(']'))
                return true;
            do {
                s.ws();
                if (s.peek() != '{') {
                    choicesOK = false;
                    if (!s.skip(2))
                        return false;
                    continue;
                }
                ++chunk.choiceCount;
                if (chunk.choiceCount > 1) {
                    if (!s.skip(2))
                        return false;
                    continue;
                }
                bool seenIndex = false;
                bool indexZero = false;
                bool seenDelta = false;
                bool deltaObject = false;
                const bool choiceOK = s.object([&](const QString& member) {
                    if (member == QLatin1String("index")) {
                        if (seenIndex)
                            return false;
                        seenIndex = true;
                        s.ws();
                        QByteArrayView number;
                        if (s.peek() == '-' || (s.peek() >= '0' && s.peek() <= '9')) {
                            if (!s.number(&number))
                                return false;
                            if (number == "0") {
                                indexZero = true;
                                return true;
                            }
                            // Another spelling of a number: let the full parser judge it.
                            return number != "-0" && !number.contains('.') && !number.contains('e')
                                && !number.contains('E');
                        }
                        return s.skip(3);
                    }
                    if (member == QLatin1String("delta")) {
                        if (seenDelta)
                            return false;
                        seenDelta = true;
                        s.ws();
                        if (s.peek() != '{')
                            return s.skip(3);
                        deltaObject = true;
                        bool seenTool[2] = {false, false};
                        return s.object([&](const QString& deltaMember) {
                            if (deltaMember == QLatin1String("refusal"))
                                return s.field(chunk.refusal, 4);
                            if (deltaMember == QLatin1String("content"))
                                return s.field(chunk.content, 4);
                            const int tool = deltaMember == QLatin1String("tool_calls") ? 0
                                : deltaMember == QLatin1String("function_call")         ? 1
                                                                                        : -1;
                            if (tool >= 0) {
                                if (seenTool[tool])
                                    return false;
                                seenTool[tool] = true;
                                chunk.toolCall = true;
                            }
                            return s.skip(4);
                        });
                    }
                    if (member == QLatin1String("finish_reason"))
                        return s.field(chunk.finishReason, 3);
                    return s.skip(3);
                });
                if (!choiceOK)
                    return false;
                chunk.choiceShapeOK = indexZero && deltaObject;
            } while (s.take(','));
            return s.take(']');
        }
        if (key == QLatin1String("usage")) {
            s.ws();
            if (s.peek() == '{')
                return false; // kept as a JSON object: read by the full parser
            return s.skip(1);
        }
        if (key == QLatin1String("service_tier")) {
            if (seenTier)
                return false;
            seenTier = true;
            s.ws();
            if (s.peek() == '"') {
                QString tier;
                if (!s.string(&tier))
                    return false;
                chunk.serviceTier = tier;
                return true;
            }
            return s.skip(1);
        }
        if (key == QLatin1String("error")) {
            if (seenError)
                return false;
            seenError = true;
        }
        return s.skip(1);
    });
    s.ws();
    if (!ok || !s.atEnd())
        return std::nullopt;
    chunk.malformed = seenError || !seenChoices || !choicesOK;
    return chunk;
}

StreamChunk StreamChunk::fromJson(const QJsonObject& object, bool valid)
{
    StreamChunk chunk;
    const auto choicesValue = object.value(QLatin1String("choices"));
    const QJsonArray choices = choicesValue.toArray();
    bool allObjects = choicesValue.isArray();
    for (const auto& choice : choices)
        allObjects = allObjects && choice.isObject();
    chunk.malformed = !valid || object.contains(QLatin1String("error")) || !allObjects;
    if (chunk.malformed)
        return chunk;
    const auto usage = object.value(QLatin1String("usage"));
    if (usage.isObject())
        chunk.usage = usage.toObject();
    const auto tier = object.value(QLatin1String("service_tier"));
    if (tier.isString())
        chunk.serviceTier = tier.toString();
    chunk.choiceCount = int(choices.size());
    if (choices.isEmpty())
        return chunk;
    const QJsonObject choice = choices.first().toObject();
    const auto index = choice.value(QLatin1String("index"));
    const auto deltaValue = choice.value(QLatin1String("delta"));
    chunk.choiceShapeOK = index.isDouble() && index.toDouble() == 0 && deltaValue.isObject();
    const QJsonObject delta = deltaValue.toObject();
    chunk.refusal = fieldOf(delta, "refusal");
    chunk.toolCall = delta.contains(QLatin1String("tool_calls")) || delta.contains(QLatin1String("function_call"));
    chunk.content = fieldOf(delta, "content");
    chunk.finishReason = fieldOf(choice, "finish_reason");
    return chunk;
}
