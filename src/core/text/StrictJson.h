#pragma once
// The JSON reader for everything that comes from another program (model
// providers, the rewrite-check service, the hosted service). Qt's reader is
// lenient: it takes a raw line feed inside a string, unknown escapes such as
// "\q", escaped lone surrogates and invalid UTF-8. This one first checks the
// bytes against the JSON grammar (RFC 8259) and refuses all of that, then
// lets Qt build the document.
#include <QByteArrayView>
#include <QJsonDocument>
#include <optional>

namespace StrictJson {

// Deeper nesting than this is refused (no reply we read nests past a few
// levels, and the check must not exhaust the stack).
inline constexpr int maxDepth = 256;

// Whether `bytes` is one JSON value, optionally surrounded by white space.
bool isValid(QByteArrayView bytes);
// The document of `bytes` when it is valid JSON whose top value is an object
// or an array; nothing otherwise.
std::optional<QJsonDocument> parse(QByteArrayView bytes);
// The top object, or nothing when `bytes` is not valid JSON or not an object.
std::optional<QJsonObject> parseObject(QByteArrayView bytes);

}
