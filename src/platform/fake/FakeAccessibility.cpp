#include "platform/fake/FakeAccessibility.h"

#include "platform/AccessibilityNames.h"

namespace N = AccessibilityNames;

namespace {
QString serviceOf(qint32 pid)
{
    return QStringLiteral("fake.") + QString::number(pid);
}
}

AccessibilityElement FakeAccessibility::addElement(qint32 pid, const QString& name)
{
    QMutexLocker lock(&m_mutex);
    const QString path = QStringLiteral("/") + name + QStringLiteral("/") + QString::number(++m_next);
    Node n;
    n.pid = pid;
    m_nodes.insert(path, n);
    return AccessibilityElement(serviceOf(pid), path);
}

AccessibilityElement FakeAccessibility::addApplication(qint32 pid)
{
    auto app = addElement(pid, QStringLiteral("app"));
    QMutexLocker lock(&m_mutex);
    m_applications.insert(pid, app.path());
    m_nodes[app.path()].attributes.insert(N::role.toString(), AccessibilityRead::of(N::application.toString()));
    return app;
}

void FakeAccessibility::set(const AccessibilityElement& element, QStringView attribute, AccessibilityValue value)
{
    QMutexLocker lock(&m_mutex);
    m_nodes[element.path()].attributes.insert(attribute.toString(), AccessibilityRead::of(std::move(value)));
}

void FakeAccessibility::fail(const AccessibilityElement& element, QStringView attribute, AccessibilityStatus status)
{
    QMutexLocker lock(&m_mutex);
    m_nodes[element.path()].attributes.insert(attribute.toString(), AccessibilityRead::failed(status));
}

void FakeAccessibility::setSettable(const AccessibilityElement& element, QStringView attribute, bool settable)
{
    QMutexLocker lock(&m_mutex);
    auto& s = m_nodes[element.path()].settable;
    if (settable)
        s.insert(attribute.toString());
    else
        s.remove(attribute.toString());
}

void FakeAccessibility::destroy(const AccessibilityElement& element)
{
    QMutexLocker lock(&m_mutex);
    m_nodes[element.path()].destroyed = true;
}

AccessibilityElement FakeAccessibility::addTextField(qint32 pid, const QString& name, const QString& role,
                                                     const QString& value, TextRange selection)
{
    auto field = addElement(pid, name);
    set(field, N::role, role);
    set(field, N::value, value);
    set(field, N::numberOfCharacters, qint64(value.size()));
    set(field, N::selectedTextRange, selection);
    setSettable(field, N::selectedText, true);
    setSettable(field, N::selectedTextRange, true);
    setSettable(field, N::value, true);
    return field;
}

QString FakeAccessibility::valueOf(const AccessibilityElement& element)
{
    QMutexLocker lock(&m_mutex);
    return m_nodes.value(element.path()).attributes.value(N::value.toString()).as<QString>().value_or(QString());
}

int FakeAccessibility::writes(QStringView attribute) const
{
    QMutexLocker lock(&m_mutex);
    return m_writes.value(attribute.toString());
}

int FakeAccessibility::reads(QStringView attribute) const
{
    QMutexLocker lock(&m_mutex);
    return m_reads.value(attribute.toString());
}

FakeAccessibility::Node* FakeAccessibility::node(const AccessibilityElement& element)
{
    auto it = m_nodes.find(element.path());
    if (it == m_nodes.end() || element.service() != serviceOf(it->pid))
        return nullptr;
    return &*it;
}

void FakeAccessibility::called(QStringView call)
{
    if (onCall)
        onCall(call);
}

std::optional<AccessibilityElement> FakeAccessibility::applicationElement(qint32 pid)
{
    QMutexLocker lock(&m_mutex);
    if (!m_applications.contains(pid))
        return std::nullopt;
    return AccessibilityElement(serviceOf(pid), m_applications.value(pid));
}

AccessibilityElement FakeAccessibility::systemWideElement()
{
    return AccessibilityElement(QStringLiteral("fake.system"), QStringLiteral("/system"));
}

AccessibilityRead FakeAccessibility::read(const AccessibilityElement& element, QStringView attribute)
{
    called(attribute);
    QMutexLocker lock(&m_mutex);
    ++m_reads[attribute.toString()];
    if (!available)
        return AccessibilityRead::failed(AccessibilityStatus::apiDisabled);
    if (element.service() == QStringLiteral("fake.system"))
        return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
    Node* n = node(element);
    if (!n || n->destroyed)
        return AccessibilityRead::failed(AccessibilityStatus::invalidElement);
    const auto it = n->attributes.constFind(attribute.toString());
    if (it == n->attributes.constEnd())
        return AccessibilityRead::failed(AccessibilityStatus::noValue);
    if (attribute == N::selectedText) {
        const auto value = n->attributes.value(N::value.toString()).as<QString>();
        const auto range = n->attributes.value(N::selectedTextRange.toString()).as<TextRange>();
        if (value && range)
            return AccessibilityRead::of(value->mid(range->location, range->length));
    }
    return *it;
}

AccessibilityRead FakeAccessibility::readParameterized(const AccessibilityElement& element, QStringView attribute,
                                                       const AccessibilityValue& parameter)
{
    called(attribute);
    QMutexLocker lock(&m_mutex);
    ++m_reads[attribute.toString()];
    Node* n = node(element);
    if (!n || n->destroyed)
        return AccessibilityRead::failed(AccessibilityStatus::invalidElement);
    // A text range's bounds: the rectangle the test set, for any range.
    if (attribute == N::boundsForRange && std::holds_alternative<TextRange>(parameter))
        return n->attributes.value(N::boundsForRange.toString(),
                                   AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported));
    if (attribute != N::stringForRange || !std::holds_alternative<TextRange>(parameter))
        return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
    if (n->attributes.value(N::stringForRange.toString()).status == AccessibilityStatus::attributeUnsupported)
        return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
    const auto value = n->attributes.value(N::value.toString()).as<QString>();
    const auto range = std::get<TextRange>(parameter);
    if (!value || range.location < 0 || range.end() > value->size())
        return AccessibilityRead::failed(AccessibilityStatus::noValue);
    return AccessibilityRead::of(value->mid(range.location, range.length));
}

AccessibilityRead FakeAccessibility::isSettable(const AccessibilityElement& element, QStringView attribute)
{
    called(u"settable");
    QMutexLocker lock(&m_mutex);
    Node* n = node(element);
    if (!n || n->destroyed)
        return AccessibilityRead::failed(AccessibilityStatus::invalidElement);
    return AccessibilityRead::of(n->settable.contains(attribute.toString()));
}

AccessibilityStatus FakeAccessibility::write(const AccessibilityElement& element, QStringView attribute,
                                             const AccessibilityValue& value)
{
    called(attribute);
    QMutexLocker lock(&m_mutex);
    ++m_writes[attribute.toString()];
    Node* n = node(element);
    if (!n || n->destroyed)
        return AccessibilityStatus::invalidElement;
    if (!n->settable.contains(attribute.toString()))
        return AccessibilityStatus::attributeUnsupported;
    if (attribute == N::selectedText) {
        const auto text = std::get_if<QString>(&value);
        auto current = n->attributes.value(N::value.toString()).as<QString>();
        const auto range = n->attributes.value(N::selectedTextRange.toString()).as<TextRange>();
        if (!text || !current || !range)
            return AccessibilityStatus::cannotComplete;
        current->replace(range->location, range->length, *text);
        n->attributes.insert(N::value.toString(), AccessibilityRead::of(*current));
        n->attributes.insert(N::numberOfCharacters.toString(), AccessibilityRead::of(qint64(current->size())));
        n->attributes.insert(N::selectedTextRange.toString(),
                             AccessibilityRead::of(TextRange{range->location + text->size(), 0}));
        return AccessibilityStatus::success;
    }
    n->attributes.insert(attribute.toString(), AccessibilityRead::of(value));
    return AccessibilityStatus::success;
}

std::optional<qint32> FakeAccessibility::processIdentifier(const AccessibilityElement& element)
{
    QMutexLocker lock(&m_mutex);
    Node* n = node(element);
    if (!n)
        return std::nullopt;
    return n->pid;
}

AccessibilityStatus FakeAccessibility::requestFullTrees()
{
    called(N::manualAccessibility);
    QMutexLocker lock(&m_mutex);
    ++fullTreeRequests;
    return available ? AccessibilityStatus::success : AccessibilityStatus::apiDisabled;
}
