#pragma once
// A clipboard for tests: items with every type, a change count that moves
// with every write, and switches to make reads slow, writes fail or another
// application copy at a chosen moment.
#include "platform/Pasteboard.h"

#include <functional>

class FakePasteboard final : public Pasteboard {
public:
    explicit FakePasteboard(QString name = QStringLiteral("general"))
        : m_name(std::move(name))
    {
    }

    QList<PasteboardItem> items;
    qint64 count = 0;
    bool failWrites = false;
    // Runs before each data read (a test moves its clock here).
    std::function<void()> onRead;
    // Runs after each of our writes (another application may copy here).
    std::function<void()> afterWrite;
    QList<QString> missingTypes;

    // Another application (or the user) copies.
    void copy(QList<PasteboardItem> newItems)
    {
        items = std::move(newItems);
        ++count;
    }

    QString name() const override { return m_name; }
    qint64 changeCount() override { return count; }
    QList<QStringList> types() override
    {
        QList<QStringList> out;
        for (const auto& item : items) {
            QStringList t;
            for (const auto& pair : item)
                t.append(pair.first);
            out.append(t);
        }
        return out;
    }
    std::optional<QByteArray> data(int item, const QString& type) override
    {
        if (onRead)
            onRead();
        if (item < 0 || item >= items.size() || missingTypes.contains(type))
            return std::nullopt;
        for (const auto& pair : items.at(item)) {
            if (pair.first == type)
                return pair.second;
        }
        return std::nullopt;
    }
    void clearContents() override
    {
        items.clear();
        ++count;
    }
    bool writeItems(const QList<PasteboardItem>& newItems) override
    {
        if (failWrites)
            return false;
        items = newItems;
        ++count;
        if (afterWrite)
            afterWrite();
        return true;
    }

private:
    QString m_name;
};
