#include "cleanup/early/PhaseOverlapDecision.h"

using namespace Qt::StringLiterals;

namespace {
QString reasonName(PhaseOverlapReason reason)
{
    switch (reason) {
    case PhaseOverlapReason::context:
        return u"context"_s;
    case PhaseOverlapReason::settings:
        return u"settings"_s;
    case PhaseOverlapReason::text:
        return u"text"_s;
    case PhaseOverlapReason::invalidated:
        return u"invalidated"_s;
    case PhaseOverlapReason::cancelled:
        return u"cancelled"_s;
    case PhaseOverlapReason::provider:
        return u"provider"_s;
    case PhaseOverlapReason::empty:
        return u"empty"_s;
    case PhaseOverlapReason::error:
        return u"error"_s;
    case PhaseOverlapReason::fastpath:
        return u"fastpath"_s;
    case PhaseOverlapReason::boundary:
        return u"boundary"_s;
    case PhaseOverlapReason::correction:
        return u"correction"_s;
    case PhaseOverlapReason::timeout:
        return u"timeout"_s;
    case PhaseOverlapReason::block:
        return u"block"_s;
    case PhaseOverlapReason::remainder:
        return u"remainder"_s;
    case PhaseOverlapReason::integrity:
        return u"integrity"_s;
    }
    return {};
}

QString kindName(PhaseOverlapKind kind)
{
    switch (kind) {
    case PhaseOverlapKind::none:
        return u"none"_s;
    case PhaseOverlapKind::speculative:
        return u"speculative"_s;
    case PhaseOverlapKind::tentative:
        return u"tentative"_s;
    case PhaseOverlapKind::blocks:
        return u"blocks"_s;
    }
    return {};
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
