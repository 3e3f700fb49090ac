#pragma once
// How a dictation's text was produced.
#include "core/EnumTable.h"

enum class PhaseRoute {
    fast, // the cleanup pipeline's fast path, no model call
    writer, // the model cleanup or rewrite
    writerLayout, // the model rewrite, chosen because the text has a layout intent
    light, // the model call of Light cleanup
    local, // local cleanup only
    verbatim, // the transcript as dictated
    translation,
    blocks, // assembled from early cleanup blocks
};

struct PhaseRouteRow {
    PhaseRoute value;
    QStringView raw;
    QStringView word;
};

template <>
struct EnumTable<PhaseRoute> {
    static constexpr std::array<PhaseRouteRow, 8> rows{{
        {PhaseRoute::fast, u"fast", u"fast"},
        {PhaseRoute::writer, u"writer", u"writer"},
        {PhaseRoute::writerLayout, u"writerLayout", u"writer-layout"},
        {PhaseRoute::light, u"light", u"light"},
        {PhaseRoute::local, u"local", u"local"},
        {PhaseRoute::verbatim, u"verbatim", u"verbatim"},
        {PhaseRoute::translation, u"translation", u"translation"},
        {PhaseRoute::blocks, u"blocks", u"blocks"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseRoute>());
