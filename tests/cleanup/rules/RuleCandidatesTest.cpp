#include "cleanup/rules/RuleCandidates.h"

#include "core/text/Regex.h"
#include "textrules/CandidateMatches.h"
#include "textrules/HesitationWords.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {
// The rules as the light cleanup runs them.
const Regex& fillerSounds()
{
    static const Regex r(
        uR"((?<![\p{L}\p{N}'’-])(?:[Uu]u*m+|[Uu]u*h+|[Uu]hm|[Ee]e*r+m*|[Hh]mm+|(?<![0-9][ \t]?)[Mm]m+|[Aa]h+)(?![\p{L}\p{N}'’-])[,，]?\s*)"_s);
    return r;
}

const Regex& repeatedWord()
{
    static const Regex r = [] {
        QStringList kept(LocalCleanup::keptEnglishDoubles().begin(), LocalCleanup::keptEnglishDoubles().end());
        std::sort(kept.begin(), kept.end());
        return Regex(uR"((?i)\b(?!(?:)"_s + kept.join(u'|') + uR"()\b)(\p{L}{2,}(?:['’]\p{L}+)?)(?:[,，]?\s+\1\b)+)"_s);
    }();
    return r;
}

const Regex& repeatedPhrase()
{
    static const Regex r(uR"((?i)\b((?:\p{L}+(?:['’]\p{L}+)?\s+){1,3}\p{L}+(?:['’]\p{L}+)?)(?:[,，]?\s+\1\b)+)"_s);
    return r;
}

std::vector<Regex::Range> rangesAt(const Regex& rule, const QString& text, const std::vector<qsizetype>& starts)
{
    std::vector<Regex::Range> out;
    for (const auto& m : CandidateMatches::at(rule, text, starts))
        out.push_back(m.range);
    return out;
}

// A rule tried only where the scan leaves a position must find what it
// finds when tried everywhere, in texts built to trip the scans: sounds in
// either case and every length, after letters, digits, marks, apostrophes,
// hyphens and underscores; repeats with apostrophe parts, curly
// apostrophes, case folding outside ASCII, letters outside the basic plane,
// and characters Qt does not know between letters.
TEST(RuleCandidatesTest, RulesFindTheSameMatchesAsAScanOfEveryPosition)
{
    const QStringList texts{
        u"Um, uh, UHM, Uhm, Uuhm, eerm, Er, ERR, hmmm, Hmm, Mm, mm, ah, Ahh, AH, umm uhh"_s,
        u"5 mm and 5mm and 5\tmm, x-um, don't'um, ’ah, _um, éum, 1um, umbrella, hum, drum, ahem"_s,
        u"so um\u00a0uh\u3000er, 嗯um，ah"_s,
        u"the the plan, don't don't go, Don’t DON’T, it's it's it's, is is, I I, go, go, go，go"_s,
        u"we should we should go, a b c d a b c d, in the end in the end, you know you know what"_s,
        u"the Straße strasse is closed and ΣΊΣΥΦΟΣ σίσυφος too, ǅemal ǆEMAL"_s,
        u"\U0001D400\U0001D401 \U0001D400\U0001D401 and ab\u0378cd\u0378ef ab\u0378cd\u0378ef"_s,
        u"we had had that that no no very very so so, rock'n'roll rock'n'roll, o'clock O'CLOCK"_s,
        u"one two three four five one two three four five, x y x y x y"_s,
        u"um"_s,
        u"u"_s,
        QString(),
    };
    for (const QString& text : texts) {
        std::vector<qsizetype> everywhere(static_cast<size_t>(text.size() + 1));
        std::iota(everywhere.begin(), everywhere.end(), qsizetype(0));
        EXPECT_EQ(rangesAt(fillerSounds(), text, RuleCandidates::fillerSoundStarts(text)),
                  rangesAt(fillerSounds(), text, everywhere))
            << text.toStdString();
        EXPECT_EQ(rangesAt(repeatedWord(), text, RuleCandidates::repeatStarts(text, RuleCandidates::wordRepeatReach)),
                  rangesAt(repeatedWord(), text, everywhere))
            << text.toStdString();
        EXPECT_EQ(
            rangesAt(repeatedPhrase(), text, RuleCandidates::repeatStarts(text, RuleCandidates::phraseRepeatReach)),
            rangesAt(repeatedPhrase(), text, everywhere))
            << text.toStdString();
    }
}
}
