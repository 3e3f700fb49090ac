#pragma once
// The request the provider clients send: POST with a JSON body, the header
// "Content-Type: application/json" unless the caller gives its own, the
// caller's headers, and the caller's remaining budget as its time-out.
#include "net/HttpRequest.h"

#include <QJsonObject>

HttpRequest jsonRequest(const QUrl& url, const QList<HttpRequest::Header>& headers, const QJsonObject& body,
                        std::chrono::duration<double> timeout);
