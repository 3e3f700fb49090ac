#pragma once
// Writes an XSETTINGS property the way a settings manager does, in either
// byte order, for the reader's tests and the test's own manager.
#include <QByteArray>
#include <QtEndian>

class XSettingsBytes {
public:
    explicit XSettingsBytes(bool bigEndian = false, quint32 serial = 1)
        : m_bigEndian(bigEndian)
        , m_serial(serial)
    {
    }

    XSettingsBytes& integer(const QByteArray& name, qint32 value)
    {
        head(0, name);
        card32(quint32(value));
        return *this;
    }

    XSettingsBytes& string(const QByteArray& name, const QByteArray& value)
    {
        head(1, name);
        card32(quint32(value.size()));
        padded(value);
        return *this;
    }

    XSettingsBytes& color(const QByteArray& name)
    {
        head(2, name);
        for (quint16 channel : {quint16(0xffff), quint16(0x8000), quint16(0), quint16(0xffff)})
            card16(channel);
        return *this;
    }

    QByteArray bytes() const
    {
        XSettingsBytes header(m_bigEndian, m_serial);
        header.m_body.append(char(m_bigEndian ? 1 : 0)).append(3, '\0');
        header.card32(m_serial);
        header.card32(m_count);
        return header.m_body + m_body;
    }

private:
    void head(quint8 type, const QByteArray& name)
    {
        m_body.append(char(type)).append('\0');
        card16(quint16(name.size()));
        padded(name);
        card32(m_serial); // when it last changed
        ++m_count;
    }

    void padded(const QByteArray& bytes) { m_body.append(bytes).append((4 - bytes.size() % 4) % 4, '\0'); }

    void card16(quint16 value)
    {
        char out[2];
        m_bigEndian ? qToBigEndian(value, out) : qToLittleEndian(value, out);
        m_body.append(out, 2);
    }

    void card32(quint32 value)
    {
        char out[4];
        m_bigEndian ? qToBigEndian(value, out) : qToLittleEndian(value, out);
        m_body.append(out, 4);
    }

    bool m_bigEndian;
    quint32 m_serial;
    quint32 m_count = 0;
    QByteArray m_body;
};
