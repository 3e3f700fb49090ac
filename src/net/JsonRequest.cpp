#include "net/JsonRequest.h"

#include <QJsonDocument>

HttpRequest jsonRequest(const QUrl& url, const QList<HttpRequest::Header>& headers, const QJsonObject& body,
                        std::chrono::duration<double> timeout)
{
    HttpRequest request;
    request.url = url;
    request.method = QByteArrayLiteral("POST");
    request.timeout = timeout;
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    for (const auto& [name, value] : headers)
        request.setHeader(name, value);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}
