#include "net/APIEndpoint.h"

#include "net/UrlText.h"
#include "product/LLMError.h"
#include "product/SharedProduct.h"

#include <QHostAddress>

namespace {
const QString invalidURLMessage = QStringLiteral("The API base URL is invalid");

[[noreturn]] void rejectBase()
{
    throw LLMError::notConfigured(APIEndpoint::invalidBaseMessage());
}

QString trimmedSlashes(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char('/'))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char('/'))
        --end;
    return text.mid(start, end - start);
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Names and values are fully percent-encoded except the unreserved
// characters, so "&", "=", "+" and "#" inside a value cannot change the query.
QString encodedQuery(const QList<APIEndpoint::QueryItem>& items)
{
    QStringList parts;
    for (const auto& [name, value] : items) {
        QString part = QString::fromLatin1(QUrl::toPercentEncoding(name));
        if (value)
            part += QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(*value));
        parts << part;
    }
    return parts.join(QLatin1Char('&'));
}

QUrl validatedBase(const QString& baseURL)
{
    const QString text = baseURL.trimmed();
    if (UrlText::containsWhiteSpace(text))
        rejectBase();
    const QUrl base(text, QUrl::StrictMode);
    if (text.isEmpty() || !base.isValid())
        rejectBase();
    const QString scheme = base.scheme().toLower();
    if (scheme.isEmpty())
        rejectBase();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        rejectBase();
    if (base.host().isEmpty())
        rejectBase();
    // User name, password, query and fragment count as present whenever their
    // delimiter is, even when empty.
    if (!base.userInfo().isNull() || UrlText::writtenAuthority(text).contains(QLatin1Char('@')))
        rejectBase();
    if (base.hasQuery() || text.contains(QLatin1Char('?')))
        rejectBase();
    if (base.hasFragment() || text.contains(QLatin1Char('#')))
        rejectBase();
    if (scheme == QLatin1String("http") && !isLoopbackHost(base.host()))
        rejectBase();
    return base;
}
}

namespace APIEndpoint {

QString invalidBaseMessage()
{
    const QString example = SharedProduct::Defaults::openAIBaseURL;
    return QStringLiteral("Enter a valid API base URL, such as ") + example + QStringLiteral(" or ") + example
        + QStringLiteral("/v1");
}

QUrl url(const QString& baseURL, const QString& path, bool webSocket, const QList<QueryItem>& queryItems)
{
    QUrl result = validatedBase(baseURL);

    const QString basePath = trimmedSlashes(result.path(QUrl::FullyEncoded));
    QString endpointPath = trimmedSlashes(path);
    const QStringList segments = basePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty() && segments.last() == QLatin1String("v1") && endpointPath.startsWith(QLatin1String("v1/")))
        endpointPath.remove(0, 3);

    QString joined = QStringLiteral("/");
    if (!basePath.isEmpty())
        joined += basePath + QLatin1Char('/');
    joined += endpointPath;
    // Each setter clears QUrl's error state, so each is checked at once.
    result.setPath(joined, QUrl::StrictMode);
    if (!result.isValid())
        throw LLMError::notConfigured(invalidURLMessage);

    result.setQuery(queryItems.isEmpty() ? QString() : encodedQuery(queryItems), QUrl::StrictMode);
    if (!result.isValid())
        throw LLMError::notConfigured(invalidURLMessage);

    if (webSocket)
        result.setScheme(result.scheme().toLower() == QLatin1String("https") ? QStringLiteral("wss")
                                                                             : QStringLiteral("ws"));
    if (!result.isValid())
        throw LLMError::notConfigured(invalidURLMessage);
    return result;
}

}
