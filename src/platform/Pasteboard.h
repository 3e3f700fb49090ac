#pragma once
// A clipboard as the product needs it: a change count that moves with every
// change of the contents (ours and everybody else's), its items with every
// type, and writes. The count is our own: the desktop keeps none.
#include "platform/PasteboardItem.h"

#include <optional>

class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual QString name() const = 0;
    virtual qint64 changeCount() = 0;
    // The items and their types without data (cheap).
    virtual QList<QStringList> types() = 0;
    // The data of one type of one item; absent when the owner gives none.
    virtual std::optional<QByteArray> data(int item, const QString& type) = 0;
    // Empties the clipboard; counts as a change.
    virtual void clearContents() = 0;
    // Writes the items after a clear; false when the clipboard refused them.
    virtual bool writeItems(const QList<PasteboardItem>& items) = 0;

    // The desktop's clipboard (the X11 CLIPBOARD selection through Qt).
    // Main thread only.
    static Pasteboard& general();
    static void resetForTests();
};
