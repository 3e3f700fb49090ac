#pragma once
// One item of a clipboard: every type it offers with its data, in the order
// the clipboard reported them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using PasteboardItem = QList<QPair<QString, QByteArray>>;
