#include "platform/linux/OwnProcessAccessibility.h"

#include "platform/AccessibilityNames.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThread>
#include <QWindow>

namespace N = AccessibilityNames;

namespace {

// Never a bus name: bus names begin with ':' or a letter and hold a dot.
const QString ownService = QStringLiteral("vorlentic.own-process");

bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Runs `work` on the main thread and waits for it at most `timeout`; an
// answer that comes later is dropped, as a late bus reply would be.
template <typename T>
T onMain(std::function<T()> work, std::chrono::milliseconds timeout, T late)
{
    if (onMainThread() || !QCoreApplication::instance())
        return work();
    struct Exchange {
        QSemaphore done;
        std::optional<T> result;
    };
    auto exchange = std::make_shared<Exchange>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [exchange, work = std::move(work)] {
            exchange->result = work();
            exchange->done.release();
        },
        Qt::QueuedConnection);
    if (!exchange->done.tryAcquire(1, int(timeout.count())))
        return late;
    return *exchange->result;
}

AccessibilityElement elementOf(QAccessibleInterface* interface)
{
    return AccessibilityElement(ownService, QLatin1Char('/') + QString::number(QAccessible::uniqueId(interface)));
}

QAccessibleInterface* interfaceOf(const AccessibilityElement& element)
{
    bool ok = false;
    const auto id = QAccessible::Id(element.path().mid(1).toUInt(&ok));
    if (!ok)
        return nullptr;
    QAccessibleInterface* interface = QAccessible::accessibleInterface(id);
    return interface && interface->isValid() ? interface : nullptr;
}

QAccessibleInterface* applicationInterface()
{
    return QCoreApplication::instance() ? QAccessible::queryAccessibleInterface(QCoreApplication::instance()) : nullptr;
}

// The object with the keyboard focus while one of our windows is active.
QAccessibleInterface* focusedInterface()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::focusWindow())
        return nullptr;
    QObject* focus = QGuiApplication::focusObject();
    QAccessibleInterface* interface = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    return interface && interface->isValid() ? interface : nullptr;
}

bool isWindow(QAccessibleInterface* interface)
{
    const QAccessible::Role role = interface->role();
    return role == QAccessible::Window || role == QAccessible::Dialog;
}

struct Roles {
    QString role;
    std::optional<QString> subrole;
};

Roles rolesOf(QAccessibleInterface* interface)
{
    const QAccessible::State state = interface->state();
    switch (interface->role()) {
    case QAccessible::EditableText:
        if (state.passwordEdit)
            return {N::secureTextField.toString(), N::secureTextField.toString()};
        if (state.readOnly)
            return {QStringLiteral("AXStaticText"), std::nullopt};
        return {state.multiLine ? N::textArea.toString() : N::textField.toString(), std::nullopt};
    case QAccessible::Window:
    case QAccessible::Dialog:
        return {N::window.toString(), std::nullopt};
    case QAccessible::Application:
        return {N::application.toString(), std::nullopt};
    case QAccessible::ComboBox:
        return {N::comboBox.toString(), std::nullopt};
    case QAccessible::StaticText:
        return {QStringLiteral("AXStaticText"), std::nullopt};
    case QAccessible::Button:
        return {QStringLiteral("AXButton"), std::nullopt};
    case QAccessible::Client:
    case QAccessible::Grouping:
    case QAccessible::Pane:
        return {N::group.toString(), std::nullopt};
    default:
        return {N::unknown.toString(), std::nullopt};
    }
}

QString wholeText(QAccessibleInterface* interface)
{
    if (QAccessibleTextInterface* text = interface->textInterface())
        return text->text(0, text->characterCount());
    return interface->text(QAccessible::Value);
}

// The selection, or the caret as an empty one (Qt counts UTF-16 units).
std::pair<int, int> selectionOf(QAccessibleTextInterface* text)
{
    if (text->selectionCount() > 0) {
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        return {std::min(start, end), std::max(start, end)};
    }
    const int caret = text->cursorPosition();
    return {caret, caret};
}

bool writable(QAccessibleInterface* interface)
{
    const QAccessible::State state = interface->state();
    return interface->role() == QAccessible::EditableText && !state.passwordEdit && !state.readOnly
        && interface->editableTextInterface() != nullptr;
}

AccessibilityRead readOwn(const AccessibilityElement& element, QStringView attribute)
{
    QAccessibleInterface* interface = interfaceOf(element);
    if (!interface)
        return AccessibilityRead::failed(AccessibilityStatus::invalidElement);
    if (attribute == N::role || attribute == N::subrole) {
        const Roles roles = rolesOf(interface);
        if (attribute == N::role)
            return AccessibilityRead::of(roles.role);
        return roles.subrole ? AccessibilityRead::of(*roles.subrole)
                             : AccessibilityRead::failed(AccessibilityStatus::noValue);
    }
    if (attribute == N::value)
        return AccessibilityRead::of(wholeText(interface));
    if (attribute == N::numberOfCharacters)
        return AccessibilityRead::of(qint64(wholeText(interface).size()));
    if (attribute == N::selectedTextRange || attribute == N::selectedText) {
        QAccessibleTextInterface* text = interface->textInterface();
        if (!text)
            return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
        const auto [start, end] = selectionOf(text);
        if (attribute == N::selectedText)
            return AccessibilityRead::of(text->text(start, end));
        return AccessibilityRead::of(TextRange{start, end - start});
    }
    if (attribute == N::position)
        return AccessibilityRead::of(interface->rect().topLeft());
    if (attribute == N::size)
        return AccessibilityRead::of(interface->rect().size());
    if (attribute == N::focusedUIElement) {
        // Only the application's focus is known; an object asked for its own
        // focus answers when it holds it or contains it.
        QAccessibleInterface* focused = focusedInterface();
        if (!focused)
            return AccessibilityRead::failed(AccessibilityStatus::noValue);
        if (interface->role() == QAccessible::Application)
            return AccessibilityRead::of(elementOf(focused));
        const QAccessible::Id asked = QAccessible::uniqueId(interface);
        for (QAccessibleInterface* at = focused; at; at = at->parent()) {
            if (QAccessible::uniqueId(at) == asked)
                return AccessibilityRead::of(elementOf(focused));
        }
        return AccessibilityRead::failed(AccessibilityStatus::noValue);
    }
    if (attribute == N::focusedWindow) {
        for (QAccessibleInterface* at = focusedInterface(); at; at = at->parent()) {
            if (isWindow(at))
                return AccessibilityRead::of(elementOf(at));
        }
        return AccessibilityRead::failed(AccessibilityStatus::noValue);
    }
    if (attribute == N::title)
        return AccessibilityRead::of(interface->text(QAccessible::Name));
    if (attribute == N::parent) {
        QAccessibleInterface* parent = interface->parent();
        if (!parent || interface->role() == QAccessible::Application)
            return AccessibilityRead::failed(AccessibilityStatus::noValue);
        return AccessibilityRead::of(elementOf(parent));
    }
    if (attribute == N::children) {
        QList<AccessibilityElement> children;
        for (int index = 0; index < interface->childCount(); ++index) {
            if (QAccessibleInterface* child = interface->child(index))
                children.append(elementOf(child));
        }
        return AccessibilityRead::of(children);
    }
    return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
}

AccessibilityRead readOwnParameterized(const AccessibilityElement& element, QStringView attribute,
                                       const AccessibilityValue& parameter)
{
    QAccessibleInterface* interface = interfaceOf(element);
    if (!interface)
        return AccessibilityRead::failed(AccessibilityStatus::invalidElement);
    QAccessibleTextInterface* text = interface->textInterface();
    const TextRange* range = std::get_if<TextRange>(&parameter);
    if (!text || !range)
        return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
    const int count = text->characterCount();
    const int start = int(std::clamp<qint64>(range->location, 0, count));
    const int end = int(std::clamp<qint64>(range->end(), start, count));
    if (attribute == N::stringForRange)
        return AccessibilityRead::of(text->text(start, end));
    if (attribute == N::boundsForRange) {
        QRect bounds = text->characterRect(start);
        for (int offset = start + 1; offset < end; ++offset)
            bounds = bounds.united(text->characterRect(offset));
        return AccessibilityRead::of(bounds);
    }
    return AccessibilityRead::failed(AccessibilityStatus::attributeUnsupported);
}

AccessibilityRead ownSettable(const AccessibilityElement& element, QStringView attribute)
{
    QAccessibleInterface* interface = interfaceOf(element);
    if (!interface)
        return AccessibilityRead::failed(AccessibilityStatus::invalidElement);
    if (attribute == N::selectedText || attribute == N::value)
        return AccessibilityRead::of(writable(interface));
    if (attribute == N::selectedTextRange)
        return AccessibilityRead::of(interface->textInterface() != nullptr);
    return AccessibilityRead::of(false);
}

AccessibilityStatus writeOwn(const AccessibilityElement& element, QStringView attribute,
                             const AccessibilityValue& value)
{
    QAccessibleInterface* interface = interfaceOf(element);
    if (!interface)
        return AccessibilityStatus::invalidElement;
    QAccessibleTextInterface* text = interface->textInterface();
    if (attribute == N::selectedText || attribute == N::value) {
        const QString* contents = std::get_if<QString>(&value);
        if (!contents || !text || !writable(interface))
            return AccessibilityStatus::attributeUnsupported;
        QAccessibleEditableTextInterface* editable = interface->editableTextInterface();
        if (attribute == N::value) {
            editable->replaceText(0, text->characterCount(), *contents);
            return AccessibilityStatus::success;
        }
        const auto [start, end] = selectionOf(text);
        if (end > start)
            editable->deleteText(start, end);
        editable->insertText(start, *contents);
        // The caret goes after the inserted text, as typing leaves it.
        text->setCursorPosition(start + int(contents->size()));
        return AccessibilityStatus::success;
    }
    if (attribute == N::selectedTextRange) {
        const TextRange* range = std::get_if<TextRange>(&value);
        if (!range || !text)
            return AccessibilityStatus::attributeUnsupported;
        const int count = text->characterCount();
        const int start = int(std::clamp<qint64>(range->location, 0, count));
        const int end = int(std::clamp<qint64>(range->end(), start, count));
        if (end == start) {
            if (text->selectionCount() > 0)
                text->removeSelection(0);
            text->setCursorPosition(start);
        } else if (text->selectionCount() > 0) {
            text->setSelection(0, start, end);
        } else {
            text->addSelection(start, end);
        }
        return AccessibilityStatus::success;
    }
    return AccessibilityStatus::attributeUnsupported;
}

}

OwnProcessAccessibility::OwnProcessAccessibility(std::unique_ptr<Accessibility> others)
    : m_others(std::move(others))
{
}

OwnProcessAccessibility::~OwnProcessAccessibility() = default;

bool OwnProcessAccessibility::isOwn(const AccessibilityElement& element)
{
    return element.service() == ownService;
}

bool OwnProcessAccessibility::isAvailable()
{
    return m_others->isAvailable();
}

std::optional<AccessibilityElement> OwnProcessAccessibility::applicationElement(qint32 pid)
{
    if (pid != qint32(QCoreApplication::applicationPid()))
        return m_others->applicationElement(pid);
    return onMain<std::optional<AccessibilityElement>>(
        []() -> std::optional<AccessibilityElement> {
            QAccessibleInterface* application = applicationInterface();
            if (!application)
                return std::nullopt;
            return elementOf(application);
        },
        AccessibilityElement::defaultMessagingTimeout, std::nullopt);
}

AccessibilityElement OwnProcessAccessibility::systemWideElement()
{
    return m_others->systemWideElement();
}

AccessibilityRead OwnProcessAccessibility::read(const AccessibilityElement& element, QStringView attribute)
{
    if (!isOwn(element))
        return m_others->read(element, attribute);
    const QString name = attribute.toString();
    return onMain<AccessibilityRead>([element, name] { return readOwn(element, name); }, element.messagingTimeout(),
                                     AccessibilityRead::failed(AccessibilityStatus::cannotComplete));
}

AccessibilityRead OwnProcessAccessibility::readParameterized(const AccessibilityElement& element,
                                                             QStringView attribute,
                                                             const AccessibilityValue& parameter)
{
    if (!isOwn(element))
        return m_others->readParameterized(element, attribute, parameter);
    const QString name = attribute.toString();
    return onMain<AccessibilityRead>(
        [element, name, parameter] { return readOwnParameterized(element, name, parameter); },
        element.messagingTimeout(), AccessibilityRead::failed(AccessibilityStatus::cannotComplete));
}

AccessibilityRead OwnProcessAccessibility::isSettable(const AccessibilityElement& element, QStringView attribute)
{
    if (!isOwn(element))
        return m_others->isSettable(element, attribute);
    const QString name = attribute.toString();
    return onMain<AccessibilityRead>([element, name] { return ownSettable(element, name); },
                                     element.messagingTimeout(),
                                     AccessibilityRead::failed(AccessibilityStatus::cannotComplete));
}

AccessibilityStatus OwnProcessAccessibility::write(const AccessibilityElement& element, QStringView attribute,
                                                   const AccessibilityValue& value)
{
    if (!isOwn(element))
        return m_others->write(element, attribute, value);
    const QString name = attribute.toString();
    return onMain<AccessibilityStatus>([element, name, value] { return writeOwn(element, name, value); },
                                       element.messagingTimeout(), AccessibilityStatus::cannotComplete);
}

std::optional<qint32> OwnProcessAccessibility::processIdentifier(const AccessibilityElement& element)
{
    if (isOwn(element))
        return qint32(QCoreApplication::applicationPid());
    return m_others->processIdentifier(element);
}

AccessibilityStatus OwnProcessAccessibility::requestFullTrees()
{
    return m_others->requestFullTrees();
}
