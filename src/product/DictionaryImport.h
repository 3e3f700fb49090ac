#pragma once
// Merging a term-list file into the user's dictionary. The file holds terms
// separated by line ends and commas; "#" lines are comments.
#include <QString>
#include <QStringList>
#include <functional>

namespace DictionaryImport {

// The largest term-list file accepted, in bytes.
inline constexpr qint64 maximumBytes = 1'000'000;

struct Result {
    QStringList added; // new entries, in file order, spelled as in the file
    int duplicates = 0;
    int rejected = 0; // over 100 UTF-16 units, or holding "<" or ">"
    bool operator==(const Result&) const = default;
};

Result merge(const QStringList& existing, const QString& file);

// The sentences about duplicates and skipped entries, in English; a pasted
// list reports them word for word too.
QStringList detailSentences(const Result& result);

// The sentences shown to the user, each passed through localize, joined
// with single spaces.
QString summary(const Result& result, const QString& fileName, const std::function<QString(const QString&)>& localize);

}
