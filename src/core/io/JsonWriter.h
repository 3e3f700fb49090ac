#pragma once
// Writes JSON in the exact forms our stored files use, which QJsonDocument
// cannot produce: keys sorted (or kept in insertion order), the pretty form
// with "key" : value spacing and two-space indentation, and "/" escaped as
// "\/". Nothing else in the product formats JSON by hand.
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

namespace JsonWriter {

struct Options {
    bool pretty = false; // newlines, two-space indent, "key" : value
    bool sortKeys = true; // by UTF-16 code units, as the platform sorts
    bool escapeSlashes = true; // "/" written as "\/"
};

QByteArray write(const QJsonValue& value, const Options& options = {});

// An object whose members named in `verbatim` are written with the given JSON
// text instead of their value: what was read from a file and is unchanged
// goes back exactly as it was, even where a QJsonValue cannot hold it (an
// integer beyond 64 bits, more digits than a double keeps).
QByteArray write(const QJsonObject& object, const QHash<QString, QByteArray>& verbatim, const Options& options = {});

// An object whose member order is kept as given (QJsonObject always sorts),
// for files that are written with unsorted keys.
using OrderedObject = std::vector<std::pair<QString, QJsonValue>>;
QByteArray write(const OrderedObject& object, const Options& options = {});

}
