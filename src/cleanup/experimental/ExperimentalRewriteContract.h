#pragma once
// The anchored-edit rewrite contract: instead of the whole text the model
// returns a small JSON patch of exact, unique spans of the transcript, and
// the patch is applied to the transcript here. Everything outside the named
// spans therefore comes back byte for byte. The reading is strict: any
// malformed, ambiguous or over-broad patch is a Failure, never text.
#include "cleanup/experimental/ExperimentalRewriteFailure.h"

#include <QList>
#include <QString>

namespace ExperimentalRewriteContract {

// One replacement of a span of the unchanged transcript ("old") by "new".
struct Edit {
    QString old;
    QString replacement; // the document's "new"

    bool operator==(const Edit&) const = default;
};

inline constexpr int maxEdits = 64;
inline constexpr qsizetype maxSourceBytes = 131072; // UTF-8 bytes of the transcript
inline constexpr qsizetype maxReplyBytes = 262144; // UTF-8 bytes of a reply, and of one "new"
inline constexpr qsizetype maxAnchorCharacters = 512;

// The transcript of a rewrite request's user message.
QString source(const QString& user);
// The edits of a model reply: {"edits":[{"old":"...","new":"..."}, ...]}.
QList<Edit> decode(const QString& reply);
QList<Edit> decode(const QByteArray& utf8Reply);
// The transcript with the edits applied.
QString apply(const QList<Edit>& edits, const QString& source);

// Characters are user-perceived characters (grapheme clusters).
qsizetype characterCount(const QString& text);

}
