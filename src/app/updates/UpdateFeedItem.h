#pragma once
// The one release a verified update feed offers.
#include <QByteArray>
#include <QString>
#include <QUrl>

struct UpdateFeedItem {
    QString version;
    QUrl url;
    qint64 length = 0;
    // Ed25519 signature of the downloaded file's bytes.
    QByteArray signature;
};
