#pragma once
// The update feed: a JSON object {"payload": base64, "signature": base64}
// whose payload, once its Ed25519 signature checks out against the build's
// public key, is itself a JSON object {"version", "url", "length",
// "signature"} naming one release file and the signature of its bytes.
// Nothing in the payload is read before its signature is checked.
#include "app/updates/UpdateFeedItem.h"

#include <QByteArrayView>

namespace UpdateFeed {

inline constexpr qint64 maxDocumentBytes = 64 * 1024;

// The verified item; throws UpdateError for a document that is not JSON,
// unsigned, signed with another key or incomplete, and for a release file
// address that is not on the feed's scheme or carries credentials.
UpdateFeedItem read(QByteArrayView document, QByteArrayView publicKey, const QUrl& feedURL);

// The document around a payload and its signature; for publishing tools and tests.
QByteArray assemble(const QByteArray& payload, const QByteArray& signature);

}
