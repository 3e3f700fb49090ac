#include "insertion/InsertionCaretSnapshot.h"

std::optional<InsertionCaretSnapshot> InsertionCaretSnapshot::make(const QString& value, TextRange selection,
                                                                   const QString& inserted)
{
    if (value.size() > maximumCharacters || inserted.isEmpty() || selection.location < 0 || selection.length < 0
        || selection.location > value.size() || selection.end() > value.size()
        || value.size() - selection.length + inserted.size() > maximumCharacters)
        return std::nullopt;
    QString expected = value;
    expected.replace(selection.location, selection.length, inserted);
    return InsertionCaretSnapshot{value, expected, selection, inserted.size()};
}

bool InsertionCaretSnapshot::exactlyEqual(const QString& a, const QString& b)
{
    return a.size() == b.size() && QStringView(a).compare(QStringView(b), Qt::CaseSensitive) == 0
        && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

InsertionCaretSnapshot::Decision InsertionCaretSnapshot::decision(const std::optional<QString>& value,
                                                                  const std::optional<TextRange>& range, bool userActed,
                                                                  bool sameField) const
{
    if (!sameField || userActed)
        return Decision::stop;
    if (!value)
        return Decision::wait;
    if (!exactlyEqual(*value, expected))
        return exactlyEqual(*value, before) ? Decision::wait : Decision::stop;
    if (!range || range->location < 0 || range->length < 0)
        return Decision::wait;
    if (*range == end())
        return Decision::observe;
    if (*range == TextRange{0, 0})
        return Decision::correct;
    if (range->location == selection.location && (range->length == selection.length || range->length == insertedLength))
        return Decision::correct;
    return Decision::stop;
}
