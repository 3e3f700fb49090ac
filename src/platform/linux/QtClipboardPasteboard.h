#pragma once
// The desktop's clipboard through QClipboard (X11 CLIPBOARD selection on
// xcb). The change count is ours: it moves on every change Qt reports, except
// the notice of our own write, which was counted when we wrote.
#include "platform/Pasteboard.h"

#include <QObject>

class QMimeData;

class QtClipboardPasteboard final : public QObject, public Pasteboard {
public:
    QtClipboardPasteboard();

    QString name() const override { return QStringLiteral("general"); }
    qint64 changeCount() override;
    QList<QStringList> types() override;
    std::optional<QByteArray> data(int item, const QString& type) override;
    void clearContents() override;
    bool writeItems(const QList<PasteboardItem>& items) override;

private:
    void noteChange();

    qint64 m_count = 0;
    const QMimeData* m_written = nullptr;
};
