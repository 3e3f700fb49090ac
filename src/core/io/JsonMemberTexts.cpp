#include "core/io/JsonMemberTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Scanner {
public:
    explicit Scanner(QByteArrayView text)
        : m_text(text)
    {
    }

    QHash<QString, QByteArray> members()
    {
        QHash<QString, QByteArray> result;
        QSet<QString> repeated;
        skipSpace();
        if (!take('{'))
            return {};
        skipSpace();
        if (take('}'))
            return result;
        while (m_at < m_text.size()) {
            skipSpace();
            const qsizetype keyStart = m_at;
            if (!skipString())
                return {};
            const QString key = decodedKey(m_text.sliced(keyStart, m_at - keyStart));
            skipSpace();
            if (!take(':'))
                return {};
            skipSpace();
            const qsizetype valueStart = m_at;
            if (!skipValue())
                return {};
            const QByteArray value = m_text.sliced(valueStart, m_at - valueStart).toByteArray();
            if (result.contains(key) || repeated.contains(key)) {
                result.remove(key);
                repeated.insert(key);
            } else {
                result.insert(key, value);
            }
            skipSpace();
            if (take('}'))
                return result;
            if (!take(','))
                return {};
        }
        return {};
    }

private:
    // The name as the document's reader decoded it (escapes included).
    static QString decodedKey(QByteArrayView quoted)
    {
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + quoted.toByteArray() + "]");
        return wrapped.array().at(0).toString();
    }

    void skipSpace()
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
    }

    bool take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool skipString()
    {
        if (!take('"'))
            return false;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '\\')
                ++m_at;
            else if (c == '"')
                return true;
        }
        return false;
    }

    // A value ends at the comma or closing bracket of its own level.
    bool skipValue()
    {
        const qsizetype start = m_at;
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            if (depth == 0 && (c == ',' || c == '}' || c == ']')) {
                while (m_at > start && isSpace(m_text[m_at - 1]))
                    --m_at;
                return m_at > start;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++m_at;
        }
        return false;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

}

namespace JsonMemberTexts {

QHash<QString, QByteArray> of(QByteArrayView document)
{
    return Scanner(document).members();
}

}
