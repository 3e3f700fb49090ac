#include "textrules/Placeholders.h"

#include "textrules/CharacterBoundaries.h"

#include <utility>

namespace Placeholders {

QString freshPrefix(const QString& stem, const QString& text)
{
    // The same for the same text, so one input always gives one output;
    // lengthened only while the text already holds it.
    QString prefix = stem;
    while (text.contains(prefix))
        prefix += u'Q';
    return prefix;
}

QString preserving(const QString& text, const std::vector<Regex::Range>& ranges, const QString& stem,
                   const std::function<QString(const QString&)>& transform)
{
    if (ranges.empty())
        return transform(text);
    const QString prefix = freshPrefix(stem, text);
    const CharacterBoundaries boundaries(text);
    // The ranges are matches or merged ranges, in order and apart: the
    // text is copied once around them (replacing each in place moved the
    // rest of a long text every time).
    QString masked;
    masked.reserve(text.size());
    qsizetype copied = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const auto& r = ranges[i];
        if (r.start < copied || !boundaries.isBoundary(r.start) || !boundaries.isBoundary(r.end()))
            continue;
        masked += QStringView(text).sliced(copied, r.start - copied);
        masked += prefix + QString::number(i) + QStringLiteral("QX");
        copied = r.end();
    }
    masked += QStringView(text).sliced(copied);
    const QString result = transform(masked);
    // One pass puts every literal back: the prefix is fresh, so it occurs
    // only in placeholders, and no literal put back can contain it.
    QString out;
    out.reserve(result.size() + text.size());
    qsizetype cursor = 0;
    for (qsizetype at = result.indexOf(prefix); at >= 0; at = result.indexOf(prefix, at)) {
        qsizetype digits = at + prefix.size();
        while (digits < result.size() && result[digits].isDigit() && result[digits].unicode() < 0x80)
            ++digits;
        const QStringView number = QStringView(result).mid(at + prefix.size(), digits - at - prefix.size());
        bool ok = false;
        const qsizetype index = number.toLongLong(&ok);
        // Placeholders are written without leading zeros; anything else was
        // changed by the transform and stays as it is.
        const bool valid = ok && QStringView(result).mid(digits, 2) == u"QX" && index >= 0
            && index < static_cast<qsizetype>(ranges.size()) && number == QString::number(index);
        if (!valid) {
            at += prefix.size();
            continue;
        }
        const auto& r = ranges[static_cast<size_t>(index)];
        out += QStringView(result).mid(cursor, at - cursor);
        out += QStringView(text).mid(r.start, r.length);
        at = digits + 2;
        cursor = at;
    }
    if (cursor == 0)
        return result;
    out += QStringView(result).mid(cursor);
    return out;
}
}
