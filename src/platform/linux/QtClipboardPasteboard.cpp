#include "platform/linux/QtClipboardPasteboard.h"

#include "core/shared/SharedInstances.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Formats Qt makes up from others, and the X11 selection protocol's own
// targets: neither is clipboard content, and writing them back would be wrong.
bool isDerivedFormat(const QString& type)
{
    static const QStringList derived{
        QStringLiteral("application/x-qt-image"),
        QStringLiteral("TARGETS"),
        QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"),
        QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("DELETE"),
        QStringLiteral("INSERT_SELECTION"),
        QStringLiteral("INSERT_PROPERTY"),
    };
    return derived.contains(type);
}
}

QtClipboardPasteboard::QtClipboardPasteboard()
{
    if (QClipboard* board = clipboard())
        connect(board, &QClipboard::dataChanged, this, [this] { noteChange(); });
}

void QtClipboardPasteboard::noteChange()
{
    QClipboard* board = clipboard();
    // Our own write was counted when it was made.
    if (m_written && board && board->ownsClipboard() && board->mimeData() == m_written)
        return;
    m_written = nullptr;
    ++m_count;
}

qint64 QtClipboardPasteboard::changeCount()
{
    return m_count;
}

QList<QStringList> QtClipboardPasteboard::types()
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return {};
    QStringList formats;
    for (const QString& format : data->formats()) {
        if (!isDerivedFormat(format))
            formats.append(format);
    }
    if (formats.isEmpty())
        return {};
    return {formats};
}

std::optional<QByteArray> QtClipboardPasteboard::data(int item, const QString& type)
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data || item != 0 || !data->hasFormat(type))
        return std::nullopt;
    return data->data(type);
}

void QtClipboardPasteboard::clearContents()
{
    QClipboard* board = clipboard();
    if (!board)
        return;
    auto* empty = new QMimeData;
    m_written = empty;
    ++m_count;
    board->setMimeData(empty);
}

bool QtClipboardPasteboard::writeItems(const QList<PasteboardItem>& items)
{
    QClipboard* board = clipboard();
    if (!board)
        return false;
    // The X11 clipboard holds one item: the first one's types are written.
    auto* data = new QMimeData;
    if (!items.isEmpty()) {
        for (const auto& [type, bytes] : items.constFirst())
            data->setData(type, bytes);
    }
    m_written = data;
    ++m_count;
    board->setMimeData(data);
    return board->ownsClipboard() || board->mimeData() == data;
}

namespace {
std::unique_ptr<QtClipboardPasteboard>& pasteboardSlot()
{
    static std::unique_ptr<QtClipboardPasteboard> slot;
    return slot;
}
}

Pasteboard& Pasteboard::general()
{
    auto& slot = pasteboardSlot();
    if (!slot) {
        SharedInstances::registerReset(&Pasteboard::resetForTests);
        slot = std::make_unique<QtClipboardPasteboard>();
    }
    return *slot;
}

void Pasteboard::resetForTests()
{
    pasteboardSlot().reset();
}
