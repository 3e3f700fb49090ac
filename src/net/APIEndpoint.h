#pragma once
// Builds the address of every request and web socket sent to a service whose
// base address the user can configure. Clients call this instead of joining
// strings, so a typed base is validated in one place and a base that already
// ends in "v1" does not get the version folder twice.
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace APIEndpoint {

// A query item: a name and, optionally, a value ("name" alone when absent).
using QueryItem = std::pair<QString, std::optional<QString>>;

// Throws LLMError::notConfigured with a message the caller may show: the
// first when the base address is unusable, "The API base URL is invalid"
// when the parts cannot form a URL. Plain http/ws is only accepted for a
// loopback host, since a key sent elsewhere would travel in clear.
QUrl url(const QString& baseURL, const QString& path, bool webSocket = false, const QList<QueryItem>& queryItems = {});

// The message shown for an unusable base address.
QString invalidBaseMessage();

}
