#pragma once
// The status area of a desktop panel, on the test's session bus: it owns the
// status-notifier watcher name, so applications started after it show their
// status item there, and it opens an item's menu and clicks an entry through
// the item's exported menu, as the panel does when the user clicks it.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class StatusNotifierHost : public QDBusVirtualObject {
public:
    static inline const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString path = QStringLiteral("/StatusNotifierWatcher");

    StatusNotifierHost()
        : m_bus(QDBusConnection::sessionBus())
    {
        m_registered = m_bus.registerVirtualObject(path, this) && m_bus.registerService(service);
    }
    ~StatusNotifierHost() override
    {
        m_bus.unregisterService(service);
        m_bus.unregisterObject(path);
    }
    StatusNotifierHost(const StatusNotifierHost&) = delete;
    StatusNotifierHost& operator=(const StatusNotifierHost&) = delete;

    // Whether the bus gave this host the watcher's name (another panel may hold it).
    bool registered() const { return m_registered; }
    // The bus names of the items registered so far.
    const QStringList& items() const { return m_items; }

    // Opens the menu of the item `item` and clicks its entry labelled
    // `label`; false when the item has no menu or no such enabled entry.
    bool clickMenuEntry(const QString& item, const QString& label)
    {
        const QString menu = menuPath(item);
        if (menu.isEmpty())
            return false;
        // The item may rebuild its entries as the menu opens: the layout is
        // read after that.
        call(item, menu, QStringLiteral("AboutToShow"), {0});
        call(item, menu, QStringLiteral("Event"),
             {0, QStringLiteral("opened"), QVariant::fromValue(QDBusVariant(0)), timestamp()});
        const QDBusMessage layout = call(item, menu, QStringLiteral("GetLayout"), {0, -1, QStringList()});
        std::optional<int> entry;
        if (layout.type() == QDBusMessage::ReplyMessage && layout.arguments().size() == 2)
            entry = findEntry(layout.arguments().at(1).value<QDBusArgument>(), label);
        if (entry)
            call(item, menu, QStringLiteral("Event"),
                 {*entry, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), timestamp()});
        call(item, menu, QStringLiteral("Event"),
             {0, QStringLiteral("closed"), QVariant::fromValue(QDBusVariant(0)), timestamp()});
        return entry.has_value();
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral(R"(<interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/>
</interface>)");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QVariantMap all = properties();
            if (member == QLatin1String("GetAll"))
                return connection.send(message.createReply(QVariant::fromValue(all)));
            if (member == QLatin1String("Get") && message.arguments().size() == 2) {
                const QString name = message.arguments().at(1).toString();
                if (all.contains(name))
                    return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
            }
            return connection.send(message.createErrorReply(QDBusError::UnknownProperty, member));
        }
        if (member == QLatin1String("RegisterStatusNotifierItem") && message.arguments().size() == 1) {
            // An item names its bus name, or only its object path on the
            // caller's own connection.
            QString item = message.arguments().constFirst().toString();
            if (item.startsWith(QLatin1Char('/')))
                item = message.service();
            if (!m_items.contains(item))
                m_items.append(item);
            connection.send(message.createReply());
            QDBusMessage signal
                = QDBusMessage::createSignal(path, service, QStringLiteral("StatusNotifierItemRegistered"));
            signal << item;
            return connection.send(signal);
        }
        if (member == QLatin1String("RegisterStatusNotifierHost"))
            return connection.send(message.createReply());
        return false;
    }

private:
    QVariantMap properties() const
    {
        return {{QStringLiteral("RegisteredStatusNotifierItems"), m_items},
                {QStringLiteral("IsStatusNotifierHostRegistered"), true},
                {QStringLiteral("ProtocolVersion"), 0}};
    }

    QString menuPath(const QString& item)
    {
        QDBusMessage get
            = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
        const QDBusMessage reply = m_bus.call(get, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    }

    QDBusMessage call(const QString& item, const QString& menu, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(item, menu, QStringLiteral("com.canonical.dbusmenu"), method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, 5000);
    }

    static QVariant timestamp() { return QVariant::fromValue(uint(QDateTime::currentSecsSinceEpoch())); }

    // The id of the enabled entry labelled `label` in a layout node
    // (id, properties, children) and below it. Labels mark their mnemonic
    // with "_".
    static std::optional<int> findEntry(const QDBusArgument& node, const QString& label)
    {
        int id = 0;
        QVariantMap entry;
        node.beginStructure();
        node >> id >> entry;
        std::optional<int> found;
        if (entry.value(QStringLiteral("label")).toString().remove(QLatin1Char('_')) == label
            && entry.value(QStringLiteral("enabled"), true).toBool())
            found = id;
        node.beginArray();
        while (!node.atEnd()) {
            QDBusVariant child;
            node >> child;
            if (!found)
                found = findEntry(child.variant().value<QDBusArgument>(), label);
        }
        node.endArray();
        node.endStructure();
        return found;
    }

    QDBusConnection m_bus;
    QStringList m_items;
    bool m_registered = false;
};
