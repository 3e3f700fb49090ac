#pragma once
// A speculative whole-transcript guess made while the user still speaks, or
// the withdrawal of one; whoever acted on a withdrawn guess discards that work.
#include <QString>
#include <QUuid>

struct TentativeTranscriptEvent {
    enum class Kind { candidate, invalidated };

    static TentativeTranscriptEvent candidate(QUuid id, QString text) { return {Kind::candidate, id, std::move(text)}; }
    static TentativeTranscriptEvent invalidated(QUuid id) { return {Kind::invalidated, id, {}}; }

    Kind kind;
    QUuid id;
    QString text; // empty for invalidated

    bool operator==(const TentativeTranscriptEvent&) const = default;
};
