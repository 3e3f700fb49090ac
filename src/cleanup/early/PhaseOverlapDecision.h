#pragma once
// What became of a dictation's early cleanup work, for its phase-timing
// line: which early work was compared with the final request and whether it
// was used.

#include "core/EnumTable.h"

#include <QString>
#include <optional>

enum class PhaseOverlapKind { none, speculative, tentative, blocks };

enum class PhaseOverlapReason {
    context,
    settings,
    text,
    invalidated,
    cancelled,
    provider,
    empty,
    error,
    fastpath,
    boundary,
    correction,
    timeout,
    block,
    remainder,
    integrity,
};

struct PhaseOverlapResult {
    enum class Kind { miss, discard, hitReady, hitInflight, used };
    Kind kind = Kind::used;
    // Set for miss and discard only.
    std::optional<PhaseOverlapReason> reason;

    static PhaseOverlapResult miss(PhaseOverlapReason why) { return {Kind::miss, why}; }
    static PhaseOverlapResult discard(PhaseOverlapReason why) { return {Kind::discard, why}; }
    static PhaseOverlapResult hitReady() { return {Kind::hitReady, std::nullopt}; }
    static PhaseOverlapResult hitInflight() { return {Kind::hitInflight, std::nullopt}; }
    static PhaseOverlapResult used() { return {Kind::used, std::nullopt}; }

    // "miss-text", "discard-timeout", "hit-ready", "hit-inflight", "used".
    QString token() const;
    // The early result was used: hit-ready, hit-inflight or used.
    bool usesEarlyWork() const { return kind == Kind::hitReady || kind == Kind::hitInflight || kind == Kind::used; }
    bool operator==(const PhaseOverlapResult&) const = default;
};

struct PhaseOverlapDecision {
    PhaseOverlapKind kind = PhaseOverlapKind::none;
    std::optional<PhaseOverlapResult> result;

    static PhaseOverlapDecision none() { return {}; }
    // "none", or the kind, ":" and the result's token ("speculative:hit-ready").
    QString token() const;
    bool operator==(const PhaseOverlapDecision&) const = default;
};

struct PhaseOverlapReasonRow {
    PhaseOverlapReason value;
    QStringView raw;
};

template <>
struct EnumTable<PhaseOverlapReason> {
    static constexpr std::array<PhaseOverlapReasonRow, 15> rows{{
        {PhaseOverlapReason::context, u"context"},
        {PhaseOverlapReason::settings, u"settings"},
        {PhaseOverlapReason::text, u"text"},
        {PhaseOverlapReason::invalidated, u"invalidated"},
        {PhaseOverlapReason::cancelled, u"cancelled"},
        {PhaseOverlapReason::provider, u"provider"},
        {PhaseOverlapReason::empty, u"empty"},
        {PhaseOverlapReason::error, u"error"},
        {PhaseOverlapReason::fastpath, u"fastpath"},
        {PhaseOverlapReason::boundary, u"boundary"},
        {PhaseOverlapReason::correction, u"correction"},
        {PhaseOverlapReason::timeout, u"timeout"},
        {PhaseOverlapReason::block, u"block"},
        {PhaseOverlapReason::remainder, u"remainder"},
        {PhaseOverlapReason::integrity, u"integrity"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseOverlapReason>());

struct PhaseOverlapKindRow {
    PhaseOverlapKind value;
    QStringView raw;
};

template <>
struct EnumTable<PhaseOverlapKind> {
    static constexpr std::array<PhaseOverlapKindRow, 4> rows{{
        {PhaseOverlapKind::none, u"none"},
        {PhaseOverlapKind::speculative, u"speculative"},
        {PhaseOverlapKind::tentative, u"tentative"},
        {PhaseOverlapKind::blocks, u"blocks"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseOverlapKind>());
