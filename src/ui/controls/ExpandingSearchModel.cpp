#include "ui/controls/ExpandingSearchModel.h"

ExpandingSearchModel::Outcome ExpandingSearchModel::handle(Event event, const QString& text)
{
    switch (event) {
    case Event::open:
        expanded = true;
        return {std::nullopt, true, true};
    case Event::clear:
        expanded = true;
        return {QString(), true, true};
    case Event::escape:
        // Escape in a closed, empty field is the window's (it may close a dialog).
        if (!expanded && text.isEmpty())
            return {std::nullopt, std::nullopt, false};
        expanded = false;
        return {QString(), false, true};
    case Event::blur:
        // A field that still holds text stays open without the focus.
        if (text.isEmpty())
            expanded = false;
        return {std::nullopt, std::nullopt, true};
    }
    return {};
}
