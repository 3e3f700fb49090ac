#pragma once
// The colour tokens of the main window, its pages, sheets, toasts and the
// meeting windows: one closed set of 44 named light/dark pairs. A view never
// asks which look is active; it resolves the token's colour when it paints.
#include "ui/tokens/DynamicColor.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Portal {

// sRGB on the byte scale (0 to 255) with an opacity from 0 to 1.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    QColor toColor() const;
    bool operator==(const RGBA&) const = default;
};

struct Token {
    QString name;
    RGBA light;
    RGBA dark;

    bool operator==(const Token&) const = default;
};

// 0xRRGGBB at `alpha`.
constexpr RGBA rgb(unsigned hex, double alpha = 1.0)
{
    return {double((hex >> 16) & 0xFF), double((hex >> 8) & 0xFF), double(hex & 0xFF), alpha};
}
// The warm neutral every light tint is made of.
constexpr RGBA neutral(double alpha)
{
    return {120, 110, 96, alpha};
}
// The white every dark tint is made of.
constexpr RGBA white(double alpha)
{
    return {255, 255, 255, alpha};
}

namespace Tokens {

// One constant per token, named as the token; `all()` lists them in this order.
#define VRL_PORTAL_TOKENS(X)                                                                                           \
    X(bg, rgb(0xFFFFFF), rgb(0x131416))                                                                                \
    X(card, rgb(0xFFFFFF), rgb(0x202225))                                                                              \
    X(cardEdge, white(0), white(0.05))                                                                                 \
    X(fillThin, neutral(0.065), white(0.04))                                                                           \
    X(fillTough, neutral(0.11), white(0.08))                                                                           \
    X(hover, neutral(0.08), white(0.06))                                                                               \
    X(selected, neutral(0.14), white(0.1))                                                                             \
    X(line, neutral(0.16), white(0.08))                                                                                \
    X(lineStrong, neutral(0.3), white(0.16))                                                                           \
    X(dot, neutral(0.22), white(0.1))                                                                                  \
    X(ink1, rgb(0x0C0C0C), rgb(0xF4F4F3))                                                                              \
    X(ink2, rgb(0x0C0C0C, 0.74), rgb(0xF4F4F3, 0.74))                                                                  \
    X(ink3, rgb(0x0C0C0C, 0.6), rgb(0xF4F4F3, 0.58))                                                                   \
    X(ink4, rgb(0x0C0C0C, 0.36), rgb(0xF4F4F3, 0.36))                                                                  \
    X(green, rgb(0x055D4F), rgb(0x055D4F))                                                                             \
    X(greenHover, rgb(0x044137), rgb(0x0A6E5E))                                                                        \
    X(greenText, rgb(0x055D4F), rgb(0x68D6B9))                                                                         \
    X(greenSoft, rgb(0x055D4F, 0.08), rgb(0x00D0AF, 0.1))                                                              \
    X(greenSel, rgb(0x055D4F, 0.1), rgb(0x00D0AF, 0.14))                                                               \
    X(switchOn, rgb(0x055D4F), rgb(0x12866F))                                                                          \
    X(switchOff, neutral(0.28), white(0.18))                                                                           \
    X(mint, rgb(0x00D0AF), rgb(0x00D0AF))                                                                              \
    X(mintSoft, rgb(0x00D0AF, 0.14), rgb(0x00D0AF, 0.14))                                                              \
    X(ok, rgb(0x0E9475), rgb(0x68D6B9))                                                                                \
    X(warnDot, rgb(0xD08A00), rgb(0xEFC275))                                                                           \
    X(amber, rgb(0x8A5A00), rgb(0xEFC275))                                                                             \
    X(amberSoft, rgb(0xD69614, 0.12), rgb(0xEFC275, 0.11))                                                             \
    X(flag, rgb(0xB3261E), rgb(0xFF9187))                                                                              \
    X(flagLine, rgb(0xB3261E, 0.3), rgb(0xFF9187, 0.32))                                                               \
    X(hm0, neutral(0.09), white(0.06))                                                                                 \
    X(hm1, rgb(0xCDEFE7), rgb(0x183B34))                                                                               \
    X(hm2, rgb(0x86D9C6), rgb(0x1D6455))                                                                               \
    X(hm3, rgb(0x2EAE93), rgb(0x2E9F86))                                                                               \
    X(hm4, rgb(0x055D4F), rgb(0x68D6B9))                                                                               \
    X(hatch, neutral(0.32), white(0.18))                                                                               \
    X(scrim, rgb(0x18140E, 0.34), rgb(0x000000, 0.55))                                                                 \
    X(tipBg, rgb(0x1E1C19), rgb(0xF4F4F3))                                                                             \
    X(tipInk, rgb(0xF4F4F3), rgb(0x131416))                                                                            \
    X(focusRing, rgb(0x055D4F, 0.3), rgb(0x68D6B9, 0.34))                                                              \
    X(popRing, rgb(0x14100A, 0.12), white(0.12))                                                                       \
    X(popShadow, rgb(0x14100A, 0.24), rgb(0x000000, 0.65))                                                             \
    X(popShadowNear, rgb(0x14100A, 0.06), rgb(0x000000, 0))                                                            \
    X(highlight, rgb(0x00D0AF, 0.3), rgb(0x00D0AF, 0.3))                                                               \
    X(raisedShadow, rgb(0x14100A, 0.08), rgb(0x14100A, 0.08))

#define VRL_PORTAL_TOKEN_DECLARATION(name, light, dark) extern const Token name;
VRL_PORTAL_TOKENS(VRL_PORTAL_TOKEN_DECLARATION)
#undef VRL_PORTAL_TOKEN_DECLARATION

// Every token, in the order above.
const QList<Token>& all();

}

// The token as a colour of the look it is drawn in.
DynamicColor color(const Token& token);

// The colour of every token by its name.
const QHash<QString, DynamicColor>& colorsByName();

}
