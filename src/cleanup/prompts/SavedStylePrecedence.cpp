#include "cleanup/prompts/SavedStylePrecedence.h"

using namespace Qt::StringLiterals;

namespace SavedStylePrecedence {

QString header()
{
    return u"Saved style from the user. It replaces the default editing instructions, and like additional user style preferences it decides the layout of prose (paragraphs, line breaks and lists) over the default layout rules and the app line in these instructions. It never allows a change of meaning, a dropped detail or a changed name, number, code, command, path, URL or quoted text, and it does not change how text for code editors and terminals is written. Where it conflicts with additional user style preferences given at the end of these instructions, those preferences decide."_s;
}

QString labelled(const QString& style)
{
    const QString trimmed = style.trimmed();
    if (trimmed.isEmpty())
        return style;
    return header() + u'\n' + trimmed;
}
}
