#include "platform/linux/XSettingsTable.h"

#include <QtEndian>

namespace {

enum class SettingType : quint8 { integer = 0, string = 1, color = 2 };

// Reads the property front to back; every read checks what is left first.
class Reader {
public:
    Reader(QByteArrayView bytes, bool bigEndian)
        : m_bytes(bytes)
        , m_bigEndian(bigEndian)
    {
    }

    bool skip(qsizetype count)
    {
        if (count < 0 || count > m_bytes.size() - m_at)
            return false;
        m_at += count;
        return true;
    }

    std::optional<quint8> byte()
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        return quint8(m_bytes[m_at++]);
    }

    std::optional<quint16> card16() { return number<quint16>(); }
    std::optional<quint32> card32() { return number<quint32>(); }

    // `length` bytes, then the padding to the next multiple of four.
    std::optional<QByteArrayView> padded(quint32 length)
    {
        const qsizetype start = m_at;
        if (!skip(qsizetype(length)) || !skip((4 - qsizetype(length) % 4) % 4))
            return std::nullopt;
        return m_bytes.sliced(start, qsizetype(length));
    }

private:
    template <typename T>
    std::optional<T> number()
    {
        if (qsizetype(sizeof(T)) > m_bytes.size() - m_at)
            return std::nullopt;
        const auto* at = m_bytes.data() + m_at;
        m_at += sizeof(T);
        return m_bigEndian ? qFromBigEndian<T>(at) : qFromLittleEndian<T>(at);
    }

    QByteArrayView m_bytes;
    bool m_bigEndian;
    qsizetype m_at = 0;
};

}

std::optional<XSettingsTable> XSettingsTable::parse(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // The first byte is the writer's byte order, as X11 spells it (MSBFirst = 1).
    const quint8 order = quint8(bytes[0]);
    if (order > 1)
        return std::nullopt;
    Reader reader(bytes, order == 1);
    reader.skip(4); // the order and three unused bytes
    const auto serial = reader.card32();
    const auto count = reader.card32();
    if (!serial || !count)
        return std::nullopt;
    XSettingsTable table;
    for (quint32 i = 0; i < *count; ++i) {
        const auto type = reader.byte();
        reader.skip(1);
        const auto nameLength = reader.card16();
        if (!type || !nameLength)
            return std::nullopt;
        const auto name = reader.padded(*nameLength);
        if (!name || !reader.card32()) // the serial of its last change
            return std::nullopt;
        switch (SettingType(*type)) {
        case SettingType::integer: {
            const auto value = reader.card32();
            if (!value)
                return std::nullopt;
            table.m_integers.insert(name->toByteArray(), qint32(*value));
            break;
        }
        case SettingType::string: {
            const auto length = reader.card32();
            if (!length || !reader.padded(*length))
                return std::nullopt;
            break;
        }
        case SettingType::color:
            if (!reader.skip(8))
                return std::nullopt;
            break;
        default:
            return std::nullopt;
        }
        ++table.m_count;
    }
    return table;
}

std::optional<qint32> XSettingsTable::integer(QByteArrayView name) const
{
    const auto found = m_integers.constFind(name.toByteArray());
    if (found == m_integers.cend())
        return std::nullopt;
    return *found;
}
