#pragma once
// Chinese, Japanese and Korean text in corrections: character classes, the
// romanised form that compares sounds, word segmentation, and the widening
// of a corrected Han character to the whole name it belongs to. Ranges are
// half-open character (grapheme cluster) offsets.
#include "learning/eligibility/CorrectionEligibility.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace CJKCorrection {

struct CharRange {
    int start = 0;
    int end = 0;
    int length() const { return end - start; }
    bool operator==(const CharRange&) const = default;
    bool operator<(const CharRange& other) const
    {
        return start != other.start ? start < other.start : end < other.end;
    }
};

// A learnable Han term, or why not (cjkSpan, commonWord or notATerm).
struct HanTerm {
    std::optional<QString> term;
    CorrectionEligibility::Reason reason = CorrectionEligibility::Reason::cjkSpan;
    static HanTerm accepted(const QString& term) { return {term, CorrectionEligibility::Reason::unchanged}; }
    static HanTerm rejected(CorrectionEligibility::Reason reason) { return {std::nullopt, reason}; }
    bool operator==(const HanTerm& other) const
    {
        return term == other.term && (term.has_value() || reason == other.reason);
    }
};

inline constexpr int maximumHanTerm = 4;

bool isHangul(QStringView character);
bool isKana(QStringView character);
bool isHan(QStringView character);

// Latin reading (tones dropped), folded, without white space.
QString romanized(const QString& text);
// Dictionary word segmentation (ICU word break for Chinese). ICU's Chinese
// dictionary holds simplified and traditional words alike, so the text's
// variant need not be recognised first.
std::vector<CharRange> wordRanges(const QString& text);
// The words taken as nouns. No tagger is at hand: a word counts as a noun
// when every character is Han and none is a function character or a
// numeral (see nounRangesStandIn in the architecture notes).
std::set<CharRange> nounRanges(const QString& text);

int surnameLength(const QStringList& characters, int offset, const std::vector<CharRange>& tokens);
std::optional<CharRange> widenedHan(const QString& revised, int changeStart, int changeEnd,
                                    const std::vector<CharRange>& tokens);
std::optional<CharRange> widenedHan(const QString& revised, int changeStart, int changeEnd);
HanTerm hanTerm(const QString& original, const QString& revised, int changeStart, int oldEnd, int newEnd,
                const std::vector<CharRange>& originalTokens, const std::vector<CharRange>& revisedTokens,
                const std::set<CharRange>& revisedNouns);

}
