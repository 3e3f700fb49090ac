#pragma once
// The layout intent of a transcript: how the speaker meant it to be laid
// out (a spoken ordinal list, a counted list, a run of instructions or
// prose), whether it is a letter, whether it turns to a new topic.

#include "core/text/Regex.h"
#include "layout/LayoutExclusion.h"

#include <QString>
#include <optional>

namespace LayoutIntent {
enum class Kind { none, ordinalList, countedList, taskRun };
enum class Script { latin, french, cjk };
std::optional<Exclusion> exclusionFromRaw(const QString& raw);

struct Result {
    Kind kind = Kind::none;
    int itemCount = 0;
    std::optional<int> announcedCount;
    bool hasIntroduction = false;
    bool introIsRequest = false;
    bool hasAfterthought = false;
    bool trailingUnmarked = false;
    bool trailingRefersBack = false;
    bool letter = false;
    bool topicShift = false;
    bool strong = false;
    Script script = Script::latin;
    std::optional<Exclusion> exclusion;
    bool singleTokenOrdinals = false;
    bool clauseForm = false;

    // A strong task run: a short message the model must still see.
    bool routesShortMessage() const { return kind == Kind::taskRun && strong; }
    bool excludesVynRoute() const { return kind != Kind::none; }
    bool operator==(const Result&) const = default;
};

// One ordinal that opens a clause of a sentence ("first", "the second thing
// is", "第三"). Ranges are UTF-16 offsets into the sentence; masking keeps
// lengths, so they hold for the masked and the unmasked text alike.
struct OrdinalMatch {
    int value = 0;
    // The whole match, with trailing spaces and one comma or colon.
    Regex::Range range;
    // The ordinal words alone.
    Regex::Range wordRange;
    // "and then", "et", "然后" or a leading "and" before the ordinal.
    std::optional<Regex::Range> connectorRange;
    // The separator that ended the previous clause.
    std::optional<qsizetype> separatorLocation;
    bool atSentenceStart = false;
    bool singleToken = false;
    // The clause after the ordinal, up to the next separator, trimmed.
    QString clause;
    bool operator==(const OrdinalMatch&) const = default;
};

// An ordinal with the index of its body sentence.
struct OrdinalPair {
    qsizetype sentence = 0;
    OrdinalMatch match;
    bool operator==(const OrdinalPair&) const = default;
};
}
