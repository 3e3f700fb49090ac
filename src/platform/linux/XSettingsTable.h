#pragma once
// The settings an XSETTINGS manager publishes on its window: the desktop's
// toolkit settings (animations, fonts, themes), one property in a small
// binary format of its own. Only the integers are kept: the one setting read
// here is an integer, and the strings and colours are only stepped over.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <optional>

class XSettingsTable {
public:
    // The settings in `bytes`, or nothing when they are cut short or of a
    // type the format does not have: a manager's bad property is read as no
    // settings at all rather than half of them.
    static std::optional<XSettingsTable> parse(QByteArrayView bytes);

    // The integer setting called `name` (e.g. "Gtk/EnableAnimations").
    std::optional<qint32> integer(QByteArrayView name) const;
    // How many settings the property held, of every type.
    int size() const { return m_count; }

private:
    QHash<QByteArray, qint32> m_integers;
    int m_count = 0;
};
