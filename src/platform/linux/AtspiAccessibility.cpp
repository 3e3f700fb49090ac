#include "platform/linux/AtspiAccessibility.h"

#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "platform/AccessibilityNames.h"
#include "platform/linux/AtspiRoles.h"
#include "platform/linux/AtspiTextOffsets.h"
#include "platform/linux/OwnProcessAccessibility.h"

#include <atspi/atspi-constants.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutex>
#include <QMutexLocker>

namespace N = AccessibilityNames;

namespace {
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString textInterface = QStringLiteral("org.a11y.atspi.Text");
const QString editableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
constexpr quint32 screenCoordinates = 0;
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString nullPath = QStringLiteral("/org/a11y/atspi/null");
const QString systemWideService = QStringLiteral("vorlentic.system-wide");
constexpr int busSetupTimeoutMs = 1000;
// The focus search of one application looks at no more objects than this.
constexpr int focusSearchLimit = 600;

AccessibilityStatus statusOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return AccessibilityStatus::success;
    const QString name = reply.errorName();
    if (name == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject")
        || name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return AccessibilityStatus::invalidElement;
    if (name == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")
        || name == QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface")
        || name == QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty")
        || name == QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
        return AccessibilityStatus::attributeUnsupported;
    if (name == QStringLiteral("org.freedesktop.DBus.Error.Disconnected"))
        return AccessibilityStatus::apiDisabled;
    return AccessibilityStatus::cannotComplete;
}

QList<AccessibilityElement> referencesIn(const QVariant& value)
{
    QList<AccessibilityElement> out;
    const auto arg = value.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString service;
        QDBusObjectPath path;
        arg.beginStructure();
        arg >> service >> path;
        arg.endStructure();
        out.append(AccessibilityElement(service, path.path()));
    }
    arg.endArray();
    return out;
}

std::optional<AccessibilityElement> referenceIn(const QVariant& value)
{
    const auto arg = value.value<QDBusArgument>();
    QString service;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> service >> path;
    arg.endStructure();
    if (service.isEmpty() || path.path() == nullPath)
        return std::nullopt;
    return AccessibilityElement(service, path.path());
}
}

struct AtspiAccessibility::Connection {
    std::optional<QDBusConnection> bus;
    QString unavailableReason;
    QHash<QString, qint32> pidOfService;
    QHash<QString, AccessibilityElement> lastFocused;

    bool connect()
    {
        if (bus && bus->isConnected())
            return true;
        QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
        if (address.isEmpty()) {
            QDBusConnection session = QDBusConnection::sessionBus();
            if (!session.isConnected()) {
                unavailableReason = QStringLiteral("no session bus: ") + session.lastError().message();
                return false;
            }
            const auto reply = session.call(
                QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                QDBus::Block, busSetupTimeoutMs);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                unavailableReason = QStringLiteral("no accessibility bus: ") + reply.errorMessage();
                return false;
            }
            address = reply.arguments().constFirst().toString();
        }
        auto connection = QDBusConnection::connectToBus(address, QStringLiteral("vorlentic-accessibility"));
        if (!connection.isConnected()) {
            unavailableReason
                = QStringLiteral("cannot connect to the accessibility bus: ") + connection.lastError().message();
            QDBusConnection::disconnectFromBus(QStringLiteral("vorlentic-accessibility"));
            return false;
        }
        bus = connection;
        unavailableReason.clear();
        return true;
    }

    QDBusMessage call(const AccessibilityElement& element, const QString& interface, const QString& method,
                      const QVariantList& arguments = {})
    {
        auto message = QDBusMessage::createMethodCall(element.service(), element.path(), interface, method);
        message.setArguments(arguments);
        return bus->call(message, QDBus::Block, int(element.messagingTimeout().count()));
    }

    QDBusMessage property(const AccessibilityElement& element, const QString& interface, const QString& name)
    {
        return call(element, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                    {interface, name});
    }

    static QVariant propertyValue(const QDBusMessage& reply)
    {
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    struct Described {
        AccessibilityStatus status;
        quint32 role = 0;
        quint64 states = 0;
    };
    Described describe(const AccessibilityElement& element)
    {
        const auto role = call(element, accessibleInterface, QStringLiteral("GetRole"));
        if (statusOf(role) != AccessibilityStatus::success)
            return {statusOf(role)};
        const auto state = call(element, accessibleInterface, QStringLiteral("GetState"));
        if (statusOf(state) != AccessibilityStatus::success)
            return {statusOf(state)};
        quint64 states = 0;
        const auto words = qdbus_cast<QList<quint32>>(state.arguments().constFirst());
        if (words.size() >= 2)
            states = quint64(words[0]) | (quint64(words[1]) << 32);
        // An object whose application has let it go is gone.
        if (AtspiRoles::hasState(states, ATSPI_STATE_DEFUNCT))
            return {AccessibilityStatus::invalidElement};
        return {AccessibilityStatus::success, role.arguments().constFirst().toUInt(), states};
    }

    // A field's text and how its toolkit counts offsets. AT-SPI specifies
    // code points, but some toolkits (Qt among them) count UTF-16 units;
    // the character count tells which, whenever it matters.
    struct Text {
        AccessibilityStatus status;
        QString text;
        bool utf16Offsets = false;

        qint64 toUtf16(qint64 offset) const
        {
            return utf16Offsets ? std::clamp<qint64>(offset, 0, text.size()) : AtspiTextOffsets::toUtf16(text, offset);
        }
        qint64 toPlatform(qint64 offset) const
        {
            return utf16Offsets ? std::clamp<qint64>(offset, 0, text.size())
                                : AtspiTextOffsets::toCodePoints(text, offset);
        }
        qint64 lengthOf(const QString& inserted) const
        {
            return utf16Offsets ? inserted.size() : AtspiTextOffsets::toCodePoints(inserted, inserted.size());
        }
    };
    Text text(const AccessibilityElement& element)
    {
        const auto reply = call(element, textInterface, QStringLiteral("GetText"), {0, -1});
        if (statusFor(element, reply) != AccessibilityStatus::success)
            return {statusFor(element, reply), {}};
        Text t{AccessibilityStatus::success, reply.arguments().constFirst().toString()};
        const qint64 points = AtspiTextOffsets::toCodePoints(t.text, t.text.size());
        if (points != t.text.size()) {
            const auto count = property(element, textInterface, QStringLiteral("CharacterCount"));
            if (statusOf(count) == AccessibilityStatus::success)
                t.utf16Offsets = propertyValue(count).toLongLong() == t.text.size();
        }
        return t;
    }

    // Some toolkits answer "no such object" for an interface the object
    // lacks; only an object that no longer answers at all is gone.
    AccessibilityStatus statusFor(const AccessibilityElement& element, const QDBusMessage& reply)
    {
        const AccessibilityStatus status = ::statusOf(reply);
        if (status != AccessibilityStatus::invalidElement
            || reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"))
            return status;
        const auto probe = call(element, accessibleInterface, QStringLiteral("GetRole"));
        return ::statusOf(probe) == AccessibilityStatus::success ? AccessibilityStatus::attributeUnsupported
                                                                 : AccessibilityStatus::invalidElement;
    }

    // The selection in code points, or the caret as an empty one.
    std::optional<std::pair<qint64, qint64>> selection(const AccessibilityElement& element, AccessibilityStatus& status)
    {
        const auto count = call(element, textInterface, QStringLiteral("GetNSelections"));
        status = statusOf(count);
        if (status != AccessibilityStatus::success)
            return std::nullopt;
        if (count.arguments().constFirst().toInt() > 0) {
            const auto first = call(element, textInterface, QStringLiteral("GetSelection"), {0});
            status = statusOf(first);
            if (status != AccessibilityStatus::success || first.arguments().size() < 2)
                return std::nullopt;
            const qint64 a = first.arguments().at(0).toLongLong();
            const qint64 b = first.arguments().at(1).toLongLong();
            return std::pair{std::min(a, b), std::max(a, b)};
        }
        const auto caret = property(element, textInterface, QStringLiteral("CaretOffset"));
        status = statusOf(caret);
        if (status != AccessibilityStatus::success)
            return std::nullopt;
        const qint64 at = propertyValue(caret).toLongLong();
        return std::pair{at, at};
    }

    QList<AccessibilityElement> children(const AccessibilityElement& element, AccessibilityStatus& status)
    {
        const auto reply = call(element, accessibleInterface, QStringLiteral("GetChildren"));
        status = statusOf(reply);
        if (status != AccessibilityStatus::success || reply.arguments().isEmpty())
            return {};
        auto list = referencesIn(reply.arguments().constFirst());
        for (auto& child : list)
            child.setMessagingTimeout(element.messagingTimeout());
        return list;
    }

    bool hasInterface(const AccessibilityElement& element, const QString& interface, AccessibilityStatus& status)
    {
        const auto reply = call(element, accessibleInterface, QStringLiteral("GetInterfaces"));
        status = statusOf(reply);
        return status == AccessibilityStatus::success
            && reply.arguments().constFirst().toStringList().contains(interface);
    }

    AccessibilityRead focused(const AccessibilityElement& root)
    {
        // The object found last time usually still has the focus: one state
        // read instead of a search.
        const auto last = lastFocused.constFind(root.service());
        if (last != lastFocused.constEnd() && last->service() == root.service()) {
            AccessibilityElement candidate = last->separateHandle();
            candidate.setMessagingTimeout(root.messagingTimeout());
            const auto d = describe(candidate);
            if (d.status == AccessibilityStatus::success && AtspiRoles::hasState(d.states, ATSPI_STATE_FOCUSED)
                && AtspiRoles::hasState(d.states, ATSPI_STATE_SHOWING))
                return AccessibilityRead::of(candidate);
        }
        auto found = search(root);
        if (const auto element = found.as<AccessibilityElement>())
            lastFocused.insert(root.service(), *element);
        return found;
    }

    AccessibilityRead search(const AccessibilityElement& root)
    {
        // AT-SPI has no focus query: look for the focused object, active
        // windows first, breadth-first, within a bounded number of objects.
        QList<AccessibilityElement> queue{root};
        int visited = 0;
        while (!queue.isEmpty() && visited < focusSearchLimit) {
            const AccessibilityElement element = queue.takeFirst();
            ++visited;
            const auto d = describe(element);
            if (d.status != AccessibilityStatus::success) {
                if (element == root)
                    return AccessibilityRead::failed(d.status);
                continue;
            }
            if (!(element == root) && AtspiRoles::hasState(d.states, ATSPI_STATE_FOCUSED))
                return AccessibilityRead::of(element);
            if (!(element == root) && !AtspiRoles::hasState(d.states, ATSPI_STATE_SHOWING) && d.role != ATSPI_ROLE_FRAME
                && d.role != ATSPI_ROLE_WINDOW && d.role != ATSPI_ROLE_DIALOG)
                continue;
            AccessibilityStatus status;
            auto kids = children(element, status);
            if (element == root) {
                // The active window's objects come first.
                std::stable_partition(kids.begin(), kids.end(), [&](const AccessibilityElement& kid) {
                    const auto k = describe(kid);
                    return k.status == AccessibilityStatus::success
                        && AtspiRoles::hasState(k.states, ATSPI_STATE_ACTIVE);
                });
            }
            queue.append(kids);
        }
        return AccessibilityRead::failed(AccessibilityStatus::noValue);
    }

    AccessibilityRead activeWindow(const AccessibilityElement& root)
    {
        AccessibilityStatus status;
        const auto kids = children(root, status);
        if (status != AccessibilityStatus::success)
            return AccessibilityRead::failed(status);
        for (const auto& kid : kids) {
            const auto d = describe(kid);
            if (d.status == AccessibilityStatus::success && AtspiRoles::hasState(d.states, ATSPI_STATE_ACTIVE))
                return AccessibilityRead::of(kid);
        }
        return AccessibilityRead::failed(AccessibilityStatus::noValue);
    }

    AccessibilityRead read(const AccessibilityElement& element, QStringView attribute)
    {
        if (element.service() == systemWideService)
            return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
        if (attribute == N::role || attribute == N::subrole) {
            const auto d = describe(element);
            if (d.status != AccessibilityStatus::success)
                return AccessibilityRead::failed(d.status);
            const auto mapped = AtspiRoles::map(d.role, d.states);
            if (attribute == N::role)
                return AccessibilityRead::of(mapped.role);
            if (!mapped.subrole)
                return AccessibilityRead::failed(AccessibilityStatus::noValue);
            return AccessibilityRead::of(*mapped.subrole);
        }
        if (attribute == N::value || attribute == N::numberOfCharacters) {
            const auto t = text(element);
            if (t.status != AccessibilityStatus::success)
                return AccessibilityRead::failed(t.status);
            if (attribute == N::value)
                return AccessibilityRead::of(t.text);
            return AccessibilityRead::of(qint64(t.text.size()));
        }
        if (attribute == N::selectedTextRange || attribute == N::selectedText) {
            const auto t = text(element);
            if (t.status != AccessibilityStatus::success)
                return AccessibilityRead::failed(t.status);
            AccessibilityStatus status;
            const auto points = selection(element, status);
            if (!points)
                return AccessibilityRead::failed(status);
            const qint64 start = t.toUtf16(points->first);
            const qint64 end = t.toUtf16(points->second);
            if (attribute == N::selectedText)
                return AccessibilityRead::of(t.text.mid(start, end - start));
            return AccessibilityRead::of(TextRange{start, end - start});
        }
        if (attribute == N::placeholderValue) {
            const auto reply = call(element, accessibleInterface, QStringLiteral("GetAttributes"));
            if (statusOf(reply) != AccessibilityStatus::success)
                return AccessibilityRead::failed(statusOf(reply));
            const auto attributes = qdbus_cast<QMap<QString, QString>>(reply.arguments().constFirst());
            const auto it = attributes.constFind(QStringLiteral("placeholder-text"));
            if (it == attributes.constEnd())
                return AccessibilityRead::failed(AccessibilityStatus::noValue);
            return AccessibilityRead::of(*it);
        }
        if (attribute == N::position || attribute == N::size) {
            const auto reply = call(element, componentInterface, QStringLiteral("GetExtents"), {screenCoordinates});
            if (statusFor(element, reply) != AccessibilityStatus::success)
                return AccessibilityRead::failed(statusFor(element, reply));
            const auto arg = reply.arguments().constFirst().value<QDBusArgument>();
            qint32 x = 0, y = 0, width = 0, height = 0;
            arg.beginStructure();
            arg >> x >> y >> width >> height;
            arg.endStructure();
            if (attribute == N::position)
                return AccessibilityRead::of(QPoint(x, y));
            return AccessibilityRead::of(QSize(width, height));
        }
        if (attribute == N::focusedUIElement)
            return focused(element);
        if (attribute == N::focusedWindow)
            return activeWindow(element);
        if (attribute == N::title) {
            const auto reply = property(element, accessibleInterface, QStringLiteral("Name"));
            if (statusOf(reply) != AccessibilityStatus::success)
                return AccessibilityRead::failed(statusOf(reply));
            return AccessibilityRead::of(propertyValue(reply).toString());
        }
        if (attribute == N::parent) {
            const auto reply = property(element, accessibleInterface, QStringLiteral("Parent"));
            if (statusOf(reply) != AccessibilityStatus::success)
                return AccessibilityRead::failed(statusOf(reply));
            auto parent = referenceIn(propertyValue(reply));
            if (!parent || parent->service() == registryService)
                return AccessibilityRead::failed(AccessibilityStatus::noValue);
            parent->setMessagingTimeout(element.messagingTimeout());
            return AccessibilityRead::of(*parent);
        }
        if (attribute == N::children) {
            AccessibilityStatus status;
            auto kids = children(element, status);
            if (status != AccessibilityStatus::success)
                return AccessibilityRead::failed(status);
            return AccessibilityRead::of(kids);
        }
        return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
    }

    AccessibilityStatus write(const AccessibilityElement& element, QStringView attribute,
                              const AccessibilityValue& value)
    {
        if (attribute == N::selectedText) {
            const QString* inserted = std::get_if<QString>(&value);
            if (!inserted)
                return AccessibilityStatus::attributeUnsupported;
            const auto t = text(element);
            if (t.status != AccessibilityStatus::success)
                return t.status;
            AccessibilityStatus status;
            const auto points = selection(element, status);
            if (!points)
                return status;
            if (points->second > points->first) {
                const auto removed = call(element, editableTextInterface, QStringLiteral("DeleteText"),
                                          {int(points->first), int(points->second)});
                if (statusOf(removed) != AccessibilityStatus::success)
                    return statusOf(removed);
                if (!removed.arguments().value(0).toBool())
                    return AccessibilityStatus::cannotComplete;
            }
            const int length = int(t.lengthOf(*inserted));
            const auto added = call(element, editableTextInterface, QStringLiteral("InsertText"),
                                    {int(points->first), *inserted, length});
            if (statusOf(added) != AccessibilityStatus::success)
                return statusOf(added);
            if (!added.arguments().value(0).toBool())
                return AccessibilityStatus::cannotComplete;
            // The caret goes after the inserted text, as typing leaves it.
            call(element, textInterface, QStringLiteral("SetCaretOffset"), {int(points->first) + length});
            return AccessibilityStatus::success;
        }
        if (attribute == N::selectedTextRange) {
            const TextRange* range = std::get_if<TextRange>(&value);
            if (!range)
                return AccessibilityStatus::attributeUnsupported;
            const auto t = text(element);
            if (t.status != AccessibilityStatus::success)
                return t.status;
            const int start = int(t.toPlatform(range->location));
            const int end = int(t.toPlatform(range->end()));
            QDBusMessage reply;
            if (range->length == 0) {
                call(element, textInterface, QStringLiteral("RemoveSelection"), {0});
                reply = call(element, textInterface, QStringLiteral("SetCaretOffset"), {start});
            } else {
                reply = call(element, textInterface, QStringLiteral("SetSelection"), {0, start, end});
                if (statusOf(reply) == AccessibilityStatus::success && !reply.arguments().value(0).toBool())
                    reply = call(element, textInterface, QStringLiteral("AddSelection"), {start, end});
            }
            if (statusOf(reply) != AccessibilityStatus::success)
                return statusOf(reply);
            return reply.arguments().value(0).toBool() ? AccessibilityStatus::success
                                                       : AccessibilityStatus::cannotComplete;
        }
        if (attribute == N::value) {
            const QString* contents = std::get_if<QString>(&value);
            if (!contents)
                return AccessibilityStatus::attributeUnsupported;
            const auto reply = call(element, editableTextInterface, QStringLiteral("SetTextContents"), {*contents});
            if (statusOf(reply) != AccessibilityStatus::success)
                return statusOf(reply);
            return reply.arguments().value(0).toBool() ? AccessibilityStatus::success
                                                       : AccessibilityStatus::cannotComplete;
        }
        return AccessibilityStatus::attributeUnsupported;
    }

    AccessibilityRead isSettable(const AccessibilityElement& element, QStringView attribute)
    {
        AccessibilityStatus status;
        if (attribute == N::selectedText || attribute == N::value) {
            const auto d = describe(element);
            if (d.status != AccessibilityStatus::success)
                return AccessibilityRead::failed(d.status);
            // A password field is never written through accessibility.
            if (d.role == ATSPI_ROLE_PASSWORD_TEXT || !AtspiRoles::hasState(d.states, ATSPI_STATE_EDITABLE))
                return AccessibilityRead::of(false);
            const bool editable = hasInterface(element, editableTextInterface, status);
            if (status != AccessibilityStatus::success)
                return AccessibilityRead::failed(status);
            return AccessibilityRead::of(editable);
        }
        if (attribute == N::selectedTextRange) {
            const bool text = hasInterface(element, textInterface, status);
            if (status != AccessibilityStatus::success)
                return AccessibilityRead::failed(status);
            return AccessibilityRead::of(text);
        }
        return AccessibilityRead::of(false);
    }

    std::optional<qint32> pidOf(const QString& service)
    {
        const auto cached = pidOfService.constFind(service);
        if (cached != pidOfService.constEnd())
            return *cached;
        auto message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        message.setArguments({service});
        const auto reply = bus->call(message, QDBus::Block, busSetupTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        const qint32 pid = qint32(reply.arguments().constFirst().toUInt());
        pidOfService.insert(service, pid);
        return pid;
    }

    std::optional<AccessibilityElement> application(qint32 pid)
    {
        AccessibilityElement registry(registryService, rootPath);
        AccessibilityStatus status;
        const auto applications = children(registry, status);
        for (const auto& app : applications) {
            if (pidOf(app.service()) == pid)
                return app;
        }
        return std::nullopt;
    }
};

AtspiAccessibility::AtspiAccessibility()
    : m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.vek.vorlentic.accessibility")))
    , m_connection(std::make_unique<Connection>())
{
}

AtspiAccessibility::~AtspiAccessibility()
{
    m_queue->sync([this] {
        if (m_connection->bus)
            QDBusConnection::disconnectFromBus(m_connection->bus->name());
        m_connection.reset();
    });
}

template <typename T>
T AtspiAccessibility::onQueue(const std::function<T(Connection&)>& work)
{
    const auto run = [&]() -> T { return work(*m_connection); };
    if (m_queue->isCurrent())
        return run();
    return m_queue->sync<T>(run);
}

bool AtspiAccessibility::isAvailable()
{
    return onQueue<bool>([](Connection& c) { return c.connect(); });
}

QString AtspiAccessibility::unavailableReason()
{
    return onQueue<QString>([](Connection& c) {
        c.connect();
        return c.unavailableReason;
    });
}

std::optional<AccessibilityElement> AtspiAccessibility::applicationElement(qint32 pid)
{
    return onQueue<std::optional<AccessibilityElement>>([pid](Connection& c) -> std::optional<AccessibilityElement> {
        if (!c.connect())
            return std::nullopt;
        return c.application(pid);
    });
}

AccessibilityElement AtspiAccessibility::systemWideElement()
{
    return AccessibilityElement(systemWideService, rootPath);
}

AccessibilityRead AtspiAccessibility::read(const AccessibilityElement& element, QStringView attribute)
{
    return onQueue<AccessibilityRead>([&](Connection& c) {
        if (!c.connect())
            return AccessibilityRead::failed(AccessibilityStatus::apiDisabled);
        return c.read(element, attribute);
    });
}

AccessibilityRead AtspiAccessibility::readParameterized(const AccessibilityElement& element, QStringView attribute,
                                                        const AccessibilityValue& parameter)
{
    return onQueue<AccessibilityRead>([&](Connection& c) {
        if (!c.connect())
            return AccessibilityRead::failed(AccessibilityStatus::apiDisabled);
        const TextRange* range = std::get_if<TextRange>(&parameter);
        if ((attribute != N::stringForRange && attribute != N::boundsForRange) || !range)
            return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
        const auto t = c.text(element);
        if (t.status != AccessibilityStatus::success)
            return AccessibilityRead::failed(t.status);
        if (range->location < 0 || range->length < 0 || range->end() > t.text.size())
            return AccessibilityRead::failed(AccessibilityStatus::noValue);
        if (attribute == N::stringForRange)
            return AccessibilityRead::of(t.text.mid(range->location, range->length));
        const auto reply
            = c.call(element, textInterface, QStringLiteral("GetRangeExtents"),
                     {int(t.toPlatform(range->location)), int(t.toPlatform(range->end())), screenCoordinates});
        if (c.statusFor(element, reply) != AccessibilityStatus::success || reply.arguments().size() < 4)
            return AccessibilityRead::failed(c.statusFor(element, reply));
        const auto& a = reply.arguments();
        return AccessibilityRead::of(QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()));
    });
}

AccessibilityRead AtspiAccessibility::isSettable(const AccessibilityElement& element, QStringView attribute)
{
    return onQueue<AccessibilityRead>([&](Connection& c) {
        if (!c.connect())
            return AccessibilityRead::failed(AccessibilityStatus::apiDisabled);
        return c.isSettable(element, attribute);
    });
}

AccessibilityStatus AtspiAccessibility::write(const AccessibilityElement& element, QStringView attribute,
                                              const AccessibilityValue& value)
{
    return onQueue<AccessibilityStatus>([&](Connection& c) {
        if (!c.connect())
            return AccessibilityStatus::apiDisabled;
        return c.write(element, attribute, value);
    });
}

std::optional<qint32> AtspiAccessibility::processIdentifier(const AccessibilityElement& element)
{
    return onQueue<std::optional<qint32>>([&](Connection& c) -> std::optional<qint32> {
        if (element.service() == systemWideService || !c.connect())
            return std::nullopt;
        return c.pidOf(element.service());
    });
}

AccessibilityStatus AtspiAccessibility::requestFullTrees()
{
    return onQueue<AccessibilityStatus>([](Connection&) {
        QDBusConnection session = QDBusConnection::sessionBus();
        if (!session.isConnected())
            return AccessibilityStatus::apiDisabled;
        auto message
            = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        message.setArguments(
            {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
        return statusOf(session.call(message, QDBus::Block, busSetupTimeoutMs));
    });
}

namespace {
SharedSlot<Accessibility>& accessibilitySlot()
{
    static SharedSlot<Accessibility> slot;
    return slot;
}
}

Accessibility& Accessibility::shared()
{
    SharedInstances::registerReset(&Accessibility::resetForTests);
    return accessibilitySlot().get([] {
        // Our own windows are answered in the process, all others over the bus.
        std::unique_ptr<Accessibility> instance
            = std::make_unique<OwnProcessAccessibility>(std::make_unique<AtspiAccessibility>());
        SharedInstances::endWithApplication(&Accessibility::resetForTests);
        return instance;
    });
}

void Accessibility::resetForTests()
{
    const auto instance = accessibilitySlot().take();
}
