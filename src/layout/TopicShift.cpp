// A turn to a new topic part way through a dictation, said with a marker at
// the start of a sentence, that counts only when a first topic came before
// it and a real tail follows.
#include "layout/LayoutChars.h"
#include "layout/LayoutIntent.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace LayoutChars;

namespace LayoutIntent {

const QStringList& strongTopicShifts()
{
    static const QStringList markers{u"another thing"_s, u"the other thing"_s, u"one more thing"_s,
                                     u"by the way"_s,    u"separately"_s,      u"autre chose"_s,
                                     u"par ailleurs"_s,  u"en passant"_s,      u"另外"_s};
    return markers;
}

std::optional<QString> strongTopicShiftMarker(const QString& sentence)
{
    // The classified form only removes and lower-cases, so a marker it opens
    // with is in the sentence itself: most sentences are settled here.
    // One lower-casing and plain searches: far cheaper than a caseless
    // search per marker.
    const auto& markers = strongTopicShifts();
    const QString lower = sentence.toLower();
    if (std::none_of(markers.begin(), markers.end(), [&](const QString& m) { return lower.contains(m); }))
        return std::nullopt;
    const QString form = classified(sentence);
    for (const QString& marker : strongTopicShifts()) {
        if (!form.startsWith(marker))
            continue;
        if (containsIdeographic(marker) || form.size() == marker.size() || !isLetter(codePointAt(form, marker.size())))
            return marker;
    }
    return std::nullopt;
}

bool opensWithStrongTopicShift(const QString& sentence)
{
    return strongTopicShiftMarker(sentence).has_value();
}

bool opensTopicShiftTail(const QStringList& sentences, qsizetype at)
{
    if (at < 0 || at >= sentences.size() || !opensWithStrongTopicShift(sentences[at]))
        return false;
    if (at + 1 < sentences.size())
        return true;
    const auto mark = lastMark(sentences[at]);
    return mark && (*mark == u'?' || *mark == u'？');
}

bool qualifiesAsTopicShift(const QStringList& sentences, qsizetype at)
{
    return at >= 2 && opensTopicShiftTail(sentences, at);
}

QSet<QString> qualifyingTopicShiftMarkers(const QStringList& sentences)
{
    QSet<QString> out;
    for (qsizetype i = 2; i < sentences.size(); ++i) {
        // The tail rule of opensTopicShiftTail, with the marker read once.
        const auto marker = strongTopicShiftMarker(sentences[i]);
        if (!marker)
            continue;
        const auto mark = i + 1 < sentences.size() ? std::nullopt : lastMark(sentences[i]);
        if (i + 1 < sentences.size() || (mark && (*mark == u'?' || *mark == u'？')))
            out.insert(*marker);
    }
    return out;
}

QStringList topicSentences(const Sentences& s)
{
    QStringList out = s.all;
    if (s.letter && !out.isEmpty())
        out.removeLast();
    return out;
}

QSet<QString> qualifyingTopicShiftMarkersOfTranscript(const QString& transcript)
{
    return qualifyingTopicShiftMarkers(topicSentences(sentences(transcript)));
}

bool transcriptHasSentenceOpeningWith(const QString& transcript, const QString& marker)
{
    for (const QString& s : sentences(transcript).all) {
        if (strongTopicShiftMarker(s) == marker)
            return true;
    }
    return false;
}
}
