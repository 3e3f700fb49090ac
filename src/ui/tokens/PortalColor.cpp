#include "ui/tokens/PortalColor.h"

namespace Portal {

QColor RGBA::toColor() const
{
    return QColor::fromRgbF(float(red / 255), float(green / 255), float(blue / 255), float(alpha));
}

namespace Tokens {

#define VRL_PORTAL_TOKEN_DEFINITION(name, light, dark) const Token name{QStringLiteral(#name), light, dark};
VRL_PORTAL_TOKENS(VRL_PORTAL_TOKEN_DEFINITION)
#undef VRL_PORTAL_TOKEN_DEFINITION

const QList<Token>& all()
{
#define VRL_PORTAL_TOKEN_ENTRY(name, light, dark) name,
    static const QList<Token> tokens{VRL_PORTAL_TOKENS(VRL_PORTAL_TOKEN_ENTRY)};
#undef VRL_PORTAL_TOKEN_ENTRY
    return tokens;
}

}

DynamicColor color(const Token& token)
{
    return {token.light.toColor(), token.dark.toColor()};
}

const QHash<QString, DynamicColor>& colorsByName()
{
    static const QHash<QString, DynamicColor> colours = [] {
        QHash<QString, DynamicColor> byName;
        for (const Token& token : Tokens::all())
            byName.insert(token.name, color(token));
        return byName;
    }();
    return colours;
}

}
