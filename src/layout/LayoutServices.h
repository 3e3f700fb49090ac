#pragma once
// What layout asks of the cleanup rules above it: literal spans, spoken
// addresses, the spoken-enumeration cue, comparison tokens, list items,
// closing lines and the rewrite guards. Layout sits below cleanup (the
// cleanup policy and pipeline call layout), so cleanup hands its functions
// down once at start-up with `install`; until then every answer is the
// neutral one given with each member (no literals, nothing refused).
#include "core/text/Regex.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct LayoutServices {
    // Literal spans (addresses, code, quotes, URLs, file names...), ascending.
    std::function<std::vector<Regex::Range>(const QString&)> literalRanges;
    // The text with spoken e-mail addresses written out.
    std::function<QString(const QString&)> formatSpokenAddresses;
    // Whether the literals of the first text are all in the second.
    std::function<bool(const QString&, const QString&)> preservesLiterals;
    // The cleanup policy's spoken-enumeration cue.
    std::function<bool(const QString&)> hasSpokenEnumeration;
    // The meaning guard's comparison tokens (lower-case, half-width, one per ideograph).
    std::function<QStringList(const QString&)> tokens;
    // English words of a mixed-language source still in the result.
    std::function<bool(const QString&, const QString&)> preservesEnglishWords;
    // One line that is a list item of the list punctuation rules.
    std::function<bool(const QString&)> isListItem;
    // One line that is only a closing phrase ("Thanks!", "Best,").
    std::function<bool(const QString&)> isClosing;
    // Rewrite verification: the name of the first failed basic check.
    std::function<std::optional<QString>(const QString&, const QString&)> basicCheckFailure;
    // Rewrite verification: list lines moved a condition's or negation's scope.
    std::function<bool(const QString&, const QString&)> requiresLayoutVerification;
    // Rewrite verification: the transcript's sticky words missing from the rewrite.
    std::function<QStringList(const QString&, const QString&)> missingStickyWords;
    // Rewrite verification: near-verbatim for the dictation languages.
    std::function<bool(const QString&, const QString&, const std::optional<QStringList>&)> isNearVerbatim;

    // The installed services (the neutral ones until `install`).
    static const LayoutServices& shared();
    // Members left empty keep their neutral answer. Call before any
    // dictation runs: layout reads the services without a lock.
    static void install(LayoutServices services);
    static void resetForTests();

    // The text with every literal replaced by one space, last range first.
    static QString proseWithoutLiterals(const QString& text);
};
