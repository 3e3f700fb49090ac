// Field texts in one normal form: invisible units dropped, every run of
// spaces collapsed to one space and every run holding a line break to one
// line feed, each unit remembering the raw range it stands for.
#include "learning/diff/CorrectionDiff.h"

namespace CorrectionDiff {

namespace {
bool isRemoved(char16_t u)
{
    switch (u) {
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x200E:
    case 0x200F:
    case 0x2060:
    case 0xFEFF:
    case 0xFFFC:
        return true;
    default:
        return false;
    }
}
bool isLineBreak(char16_t u)
{
    return u == 0x0A || u == 0x0D || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}
bool isSpace(char16_t u)
{
    return u == 0x20 || u == 0xA0 || u == 0x202F || u == 0x09;
}
QString decode(const Units& units, int start, int end)
{
    // QString keeps unpaired surrogates; decoding through UCS-4 turns them
    // into U+FFFD as a reader of the field would see them.
    const QString raw(reinterpret_cast<const QChar*>(units.data() + start), end - start);
    for (QChar c : raw) {
        if (c.isSurrogate()) {
            const QList<uint> scalars = raw.toUcs4();
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()), scalars.size());
        }
    }
    return raw;
}
}

bool isSeparatorUnit(char16_t unit)
{
    return unit == u'\n' || unit == u' ';
}

Normalized normalize(const QString& text)
{
    Normalized result;
    result.rawCount = int(text.size());
    result.units.reserve(size_t(text.size()));
    result.rawStart.reserve(size_t(text.size()));
    result.rawEnd.reserve(size_t(text.size()));
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (isRemoved(u))
            continue;
        const bool lineBreak = isLineBreak(u);
        if (lineBreak || isSpace(u)) {
            const char16_t separator = lineBreak ? u'\n' : u' ';
            if (!result.units.empty() && isSeparatorUnit(result.units.back())) {
                result.rawEnd.back() = i + 1;
                if (lineBreak)
                    result.units.back() = u'\n';
                continue;
            }
            result.units.push_back(separator);
        } else {
            result.units.push_back(u);
        }
        result.rawStart.push_back(i);
        result.rawEnd.push_back(i + 1);
    }
    return result;
}

Units matchKeys(const Units& units)
{
    Units keys = units;
    for (char16_t& u : keys) {
        if (u == u'\n')
            u = u' ';
    }
    return keys;
}

QString Normalized::string() const
{
    return decode(units, 0, count());
}

QString Normalized::string(int start, int end) const
{
    if (!(0 <= start && start < end && end <= count()))
        return QString();
    return decode(units, start, end);
}

int Normalized::rawOffset(int position) const
{
    if (position <= 0)
        return units.empty() ? 0 : rawStart.front();
    if (position >= count())
        return rawCount;
    return rawStart[size_t(position)];
}

int Normalized::rawEndOffset(int position) const
{
    if (units.empty())
        return 0;
    if (position <= 0)
        return rawStart.front();
    return rawEnd[size_t(std::min(position, count()) - 1)];
}

bool Normalized::isBlank() const
{
    return std::all_of(units.begin(), units.end(), [](char16_t u) { return isSeparatorUnit(u); });
}

Normalized Normalized::trimmed() const
{
    int begin = 0;
    int end = count();
    while (begin < end && isSeparatorUnit(units[size_t(begin)]))
        ++begin;
    while (end > begin && isSeparatorUnit(units[size_t(end - 1)]))
        --end;
    Normalized result;
    result.units.assign(units.begin() + begin, units.begin() + end);
    result.rawStart.assign(rawStart.begin() + begin, rawStart.begin() + end);
    result.rawEnd.assign(rawEnd.begin() + begin, rawEnd.begin() + end);
    result.rawCount = rawCount;
    return result;
}

}
