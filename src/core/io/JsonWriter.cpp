#include "core/io/JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

class Writer {
public:
    explicit Writer(const JsonWriter::Options& options)
        : m_options(options)
    {
    }

    QByteArray take() { return std::move(m_out); }

    void value(const QJsonValue& v, int depth)
    {
        switch (v.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out += "null";
            break;
        case QJsonValue::Bool:
            m_out += v.toBool() ? "true" : "false";
            break;
        case QJsonValue::Double:
            // A whole number read or set as an integer is held exactly (to
            // 64 bits); as a double it would lose its digits past 2^53.
            if (const QVariant held = v.toVariant(); held.typeId() == QMetaType::LongLong)
                m_out += QByteArray::number(held.toLongLong());
            else
                number(v.toDouble());
            break;
        case QJsonValue::String:
            string(v.toString());
            break;
        case QJsonValue::Array:
            array(v.toArray(), depth);
            break;
        case QJsonValue::Object:
            object(v.toObject(), depth);
            break;
        }
    }

    void members(const JsonWriter::OrderedObject& members, int depth,
                 const QHash<QString, QByteArray>* verbatim = nullptr)
    {
        if (members.empty()) {
            m_out += "{}";
            return;
        }
        m_out += '{';
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            string(key);
            m_out += m_options.pretty ? " : " : ":";
            if (verbatim && verbatim->contains(key))
                m_out += verbatim->value(key);
            else
                value(member, depth + 1);
        }
        newline(depth);
        m_out += '}';
    }

    void object(const QJsonObject& object, int depth, const QHash<QString, QByteArray>* verbatim = nullptr)
    {
        JsonWriter::OrderedObject ordered;
        ordered.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it)
            ordered.emplace_back(it.key(), it.value());
        if (m_options.sortKeys) {
            std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
                return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
            });
        }
        members(ordered, depth, verbatim);
    }

private:
    void array(const QJsonArray& array, int depth)
    {
        if (array.isEmpty()) {
            m_out += "[]";
            return;
        }
        m_out += '[';
        bool first = true;
        for (const auto& element : array) {
            if (!first)
                m_out += ',';
            first = false;
            newline(depth + 1);
            value(element, depth + 1);
        }
        newline(depth);
        m_out += ']';
    }

    void number(double d)
    {
        if (!std::isfinite(d)) {
            m_out += "null"; // JSON has no NaN or infinity
            return;
        }
        if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
            m_out += QByteArray::number(qint64(d));
            return;
        }
        m_out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }

    void string(const QString& text)
    {
        m_out += '"';
        // A lone surrogate has no UTF-8 form (it would come out as "?"): it
        // is written as the escape it was read from, so it survives a rewrite.
        qsizetype run = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            const bool paired = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (paired) {
                ++i;
                continue;
            }
            if (!QChar::isSurrogate(unit))
                continue;
            utf8Run(QStringView(text).sliced(run, i - run));
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(unit));
            m_out += escaped;
            run = i + 1;
        }
        utf8Run(QStringView(text).sliced(run));
        m_out += '"';
    }

    void utf8Run(QStringView text)
    {
        const QByteArray utf8 = text.toUtf8();
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '/':
                m_out += m_options.escapeSlashes ? "\\/" : "/";
                break;
            default:
                if (u < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                    m_out += escaped;
                } else {
                    m_out += c;
                }
            }
        }
    }

    void newline(int depth)
    {
        if (!m_options.pretty)
            return;
        m_out += '\n';
        m_out += QByteArray(depth * 2, ' ');
    }

    const JsonWriter::Options& m_options;
    QByteArray m_out;
};

}

namespace JsonWriter {

QByteArray write(const QJsonValue& value, const Options& options)
{
    Writer writer(options);
    writer.value(value, 0);
    return writer.take();
}

QByteArray write(const QJsonObject& object, const QHash<QString, QByteArray>& verbatim, const Options& options)
{
    Writer writer(options);
    writer.object(object, 0, &verbatim);
    return writer.take();
}

QByteArray write(const OrderedObject& object, const Options& options)
{
    Writer writer(options);
    writer.members(object, 0);
    return writer.take();
}

}
