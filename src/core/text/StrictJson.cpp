#include "core/text/StrictJson.h"

#include <QJsonObject>

namespace {

class Checker {
public:
    explicit Checker(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    bool document()
    {
        space();
        if (!value(0))
            return false;
        space();
        return m_at == m_bytes.size();
    }

private:
    int peek() const { return m_at < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_at]) : -1; }

    void space()
    {
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool literal(QByteArrayView word)
    {
        if (m_bytes.sliced(m_at).startsWith(word)) {
            m_at += word.size();
            return true;
        }
        return false;
    }

    bool value(int depth)
    {
        switch (peek()) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    bool object(int depth)
    {
        if (depth > StrictJson::maxDepth)
            return false;
        ++m_at;
        space();
        if (peek() == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            if (peek() != '"' || !string())
                return false;
            space();
            if (peek() != ':')
                return false;
            ++m_at;
            space();
            if (!value(depth))
                return false;
            space();
            const int next = peek();
            ++m_at;
            if (next == '}')
                return true;
            if (next != ',')
                return false;
            space();
        }
    }

    bool array(int depth)
    {
        if (depth > StrictJson::maxDepth)
            return false;
        ++m_at;
        space();
        if (peek() == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            if (!value(depth))
                return false;
            space();
            const int next = peek();
            ++m_at;
            if (next == ']')
                return true;
            if (next != ',')
                return false;
            space();
        }
    }

    bool digits()
    {
        const qsizetype start = m_at;
        while (peek() >= '0' && peek() <= '9')
            ++m_at;
        return m_at > start;
    }

    // A number must also fit a double: a reply saying 1e400 is no more
    // readable than one with a syntax error, and both readers must agree.
    bool number()
    {
        const qsizetype start = m_at;
        if (!numberSyntax())
            return false;
        bool fits = false;
        [[maybe_unused]] const double value = m_bytes.sliced(start, m_at - start).toDouble(&fits);
        return fits;
    }

    bool numberSyntax()
    {
        if (peek() == '-')
            ++m_at;
        if (peek() == '0')
            ++m_at;
        else if (!digits())
            return false;
        if (peek() == '.') {
            ++m_at;
            if (!digits())
                return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!digits())
                return false;
        }
        return true;
    }

    std::optional<int> hex4()
    {
        if (m_at + 4 > m_bytes.size())
            return std::nullopt;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_bytes[m_at + i];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return std::nullopt;
            unit = unit * 16 + digit;
        }
        m_at += 4;
        return unit;
    }

    // After the backslash. A "\u" escape of a surrogate must be the high
    // half directly followed by an escaped low half.
    bool escape()
    {
        const int kind = peek();
        ++m_at;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        const auto unit = hex4();
        if (!unit)
            return false;
        if (*unit >= 0xDC00 && *unit <= 0xDFFF)
            return false;
        if (*unit < 0xD800 || *unit > 0xDBFF)
            return true;
        if (!literal("\\u"))
            return false;
        const auto low = hex4();
        return low && *low >= 0xDC00 && *low <= 0xDFFF;
    }

    // One UTF-8 sequence starting at a byte of 0x80 or above: no overlong
    // form, no encoded surrogate, nothing past U+10FFFF.
    bool utf8Sequence()
    {
        const int lead = peek();
        int length = 0;
        int low = 0x80;
        int high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        ++m_at;
        for (int i = 0; i < length; ++i) {
            const int next = peek();
            if (next < low || next > high)
                return false;
            low = 0x80;
            high = 0xBF;
            ++m_at;
        }
        return true;
    }

    bool string()
    {
        ++m_at;
        for (;;) {
            const int c = peek();
            if (c < 0x20) // the end of the input, or a raw control character
                return false;
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (c == '\\') {
                ++m_at;
                if (!escape())
                    return false;
            } else if (c >= 0x80) {
                if (!utf8Sequence())
                    return false;
            } else {
                ++m_at;
            }
        }
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

}

namespace StrictJson {

bool isValid(QByteArrayView bytes)
{
    return Checker(bytes).document();
}

std::optional<QJsonDocument> parse(QByteArrayView bytes)
{
    if (!isValid(bytes))
        return std::nullopt;
    QJsonParseError error;
    auto document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    // Qt refuses a few things JSON allows (a top-level scalar, nesting past
    // its own limit); those are no document either.
    if (error.error != QJsonParseError::NoError || document.isNull())
        return std::nullopt;
    return document;
}

std::optional<QJsonObject> parseObject(QByteArrayView bytes)
{
    const auto document = parse(bytes);
    if (!document || !document->isObject())
        return std::nullopt;
    return document->object();
}

}
