#include "app/updates/UpdateFeed.h"

#include "app/updates/UpdateError.h"
#include "app/updates/UpdateSignature.h"
#include "core/text/StrictJson.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Code = UpdateError::Code;

const QString feedRefused = QStringLiteral("The update feed could not be trusted, so nothing was downloaded.");

std::optional<QByteArray> base64(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

}

namespace UpdateFeed {

UpdateFeedItem read(QByteArrayView document, QByteArrayView publicKey, const QUrl& feedURL)
{
    if (document.size() > maxDocumentBytes)
        throw UpdateError(Code::feedNotJson, QStringLiteral("feed larger than %1 bytes").arg(maxDocumentBytes),
                          QStringLiteral("The update feed is not a valid feed document."));
    const auto outer = StrictJson::parseObject(document);
    if (!outer)
        throw UpdateError(Code::feedNotJson, QStringLiteral("feed is not a JSON object"),
                          QStringLiteral("The update feed is not a valid feed document."));
    const auto payload = base64(outer->value(u"payload"));
    const auto signature = base64(outer->value(u"signature"));
    if (!payload || !signature || signature->isEmpty())
        throw UpdateError(Code::feedUnsigned, QStringLiteral("feed carries no signed payload"),
                          QStringLiteral("The update feed is not signed. ") + feedRefused);
    if (!UpdateSignature::verify(*payload, *signature, publicKey))
        throw UpdateError(Code::feedSignatureInvalid, QStringLiteral("feed signature does not verify"),
                          QStringLiteral("The update feed is not signed with this app's key. ") + feedRefused);

    const auto item = StrictJson::parseObject(*payload);
    const auto fileSignature = item ? base64(item->value(u"signature")) : std::nullopt;
    const QJsonValue length = item ? item->value(u"length") : QJsonValue();
    const QUrl url = item ? QUrl(item->value(u"url").toString(), QUrl::StrictMode) : QUrl();
    const bool lengthValid = length.isDouble() && length.toDouble() >= 1 && length.toDouble() <= 9.0e15
        && length.toDouble() == static_cast<double>(static_cast<qint64>(length.toDouble()));
    if (!item || !item->value(u"version").isString() || !fileSignature
        || fileSignature->size() != UpdateSignature::signatureBytes || !lengthValid || !url.isValid())
        throw UpdateError(Code::feedIncomplete, QStringLiteral("feed payload incomplete"),
                          QStringLiteral("The update feed does not fully describe the update. ") + feedRefused);
    // The release file travels like the feed, never downgraded to another
    // scheme and never with credentials in its address.
    if (url.scheme().toLower() != feedURL.scheme().toLower() || url.host().isEmpty() || !url.userInfo().isEmpty())
        throw UpdateError(Code::feedIncomplete, QStringLiteral("release address not on the feed's scheme"),
                          QStringLiteral("The update feed names an unsafe download address. ") + feedRefused);
    return UpdateFeedItem{item->value(u"version").toString(), url, static_cast<qint64>(length.toDouble()),
                          *fileSignature};
}

QByteArray assemble(const QByteArray& payload, const QByteArray& signature)
{
    QJsonObject document;
    document.insert(QStringLiteral("payload"), QString::fromLatin1(payload.toBase64()));
    document.insert(QStringLiteral("signature"), QString::fromLatin1(signature.toBase64()));
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

}
