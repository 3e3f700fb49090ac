#pragma once
// A text shown unchanged in which every match of a search query is marked
// with the highlight colour; the list pages mark search matches with it.
// Matching ignores case and accents, so "cafe" finds "Café" and "CAFE".
#include "ui/controls/PortalText.h"

class HighlightedText : public PortalText {
public:
    // The matches of `query` (trimmed) in `text`, in order, never
    // overlapping: each the first match at or after the end of the one before.
    static QList<PortalText::Range> ranges(const QString& text, const QString& query);

    // Font and colour are the surrounding view's, as for any text.
    HighlightedText(const QString& text, const QString& query, const Portal::TextStyle& style, DynamicColor colour,
                    QWidget* parent = nullptr);

    void setQuery(const QString& query);
};
