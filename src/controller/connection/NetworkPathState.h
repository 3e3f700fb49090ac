#pragma once
// Whether the network path can carry a connection, as a path source reports
// it. An unknown path allows a connection: a missing monitor must not keep
// dictation offline.
#include "core/EnumTable.h"

enum class NetworkPathState { unknown, satisfied, unsatisfied };

struct NetworkPathStateRow {
    NetworkPathState value;
    QStringView raw;
};

template <>
struct EnumTable<NetworkPathState> {
    static constexpr std::array<NetworkPathStateRow, 3> rows{{
        {NetworkPathState::unknown, u"unknown"},
        {NetworkPathState::satisfied, u"satisfied"},
        {NetworkPathState::unsatisfied, u"unsatisfied"},
    }};
};
static_assert(enumRowsInDeclarationOrder<NetworkPathState>());

inline bool allowsConnection(NetworkPathState state)
{
    return state != NetworkPathState::unsatisfied;
}
