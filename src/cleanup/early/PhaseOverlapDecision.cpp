#include "cleanup/early/PhaseOverlapDecision.h"

using namespace Qt::StringLiterals;

namespace {
QString reasonName(PhaseOverlapReason reason)
{
    return ::rawValue(reason);
}

QString kindName(PhaseOverlapKind kind)
{
    return ::rawValue(kind);
}
}

QString PhaseOverlapResult::token() const
{
    switch (kind) {
    case Kind::miss:
        return u"miss-"_s + reasonName(reason.value_or(PhaseOverlapReason::error));
    case Kind::discard:
        return u"discard-"_s + reasonName(reason.value_or(PhaseOverlapReason::error));
    case Kind::hitReady:
        return u"hit-ready"_s;
    case Kind::hitInflight:
        return u"hit-inflight"_s;
    case Kind::used:
        return u"used"_s;
    }
    return {};
}

QString PhaseOverlapDecision::token() const
{
    if (kind == PhaseOverlapKind::none || !result)
        return u"none"_s;
    return kindName(kind) + u':' + result->token();
}
