#include "meeting/coordinator/MeetingResultAssembly.h"

#include "product/L10n.h"

#include <QStringList>
#include <unicode/uchar.h>

using namespace Qt::StringLiterals;

namespace MeetingResultAssembly {

namespace {

// Unicode scalars of the letter, mark and number categories.
qsizetype alphanumerics(const QString& text)
{
    qsizetype count = 0;
    for (const char32_t c : text.toUcs4()) {
        const auto mask = U_GET_GC_MASK(UChar32(c));
        if (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK))
            ++count;
    }
    return count;
}

QString joinedSegmentTexts(const std::optional<Track>& track)
{
    if (!track)
        return {};
    QStringList texts;
    for (const auto& segment : track->segments)
        texts.append(segment.text);
    return texts.join(u' ');
}

bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

}

bool substantialMicBackup(const QString& micText, const QString& relayMicText)
{
    const qsizetype mic = alphanumerics(micText);
    const qsizetype relay = alphanumerics(relayMicText);
    if (relay == 0)
        return mic > 0;
    return relay + std::max<qsizetype>(12, relay / 12) < mic;
}

Outcome assemble(const Inputs& in)
{
    const QString micText = in.micFallback.value_or(QString());
    const QString relayMicText = joinedSegmentTexts(in.micTrack);
    const bool backup = substantialMicBackup(micText, relayMicText);
    const bool useMicTrack = !backup && in.micTrack.has_value();
    const bool micSettled = useMicTrack || (in.micWithoutSpeech && micText.isEmpty());
    const bool hasAppTrack = in.appTrack.has_value();
    const bool usePartial = !hasAppTrack && in.partialApp.has_value();
    const bool appSettled = hasAppTrack || in.appWithoutSpeech;
    const bool appTranscript = hasAppTrack || usePartial;

    Outcome out;
    out.attributed = hasAppTrack ? micSettled : micSettled && (!in.meetingApp || in.appWithoutSpeech);

    std::vector<Track> tracks;
    if (useMicTrack)
        tracks.push_back(*in.micTrack);
    if (hasAppTrack)
        tracks.push_back(*in.appTrack);
    if (usePartial)
        tracks.push_back(*in.partialApp);
    out.turns = MeetingTranscriptTimeline::turns<MeetingTranscriptTurn>(tracks);
    QStringList turnTexts;
    for (const auto& turn : out.turns)
        turnTexts.append(turn.text);
    const QString turnsText = turnTexts.join(u"\n\n"_s);
    out.text = !turnsText.isEmpty() ? turnsText : micText;

    // The application's part and the microphone's part cannot be placed on
    // one timeline: show them one after the other, each named.
    if (in.meetingApp && appTranscript && !micSettled && hasText(in.micFallback)) {
        out.text = L10n::show(u"Meeting app audio"_s) + u"\n"_s + turnsText + u"\n\n"_s
            + L10n::show(u"Microphone transcript"_s) + u"\n"_s + *in.micFallback;
    }

    if (usePartial) {
        out.warning = L10n::show(u"Meeting app audio ended early. The transcript includes the part Quive received."_s);
    } else if (in.meetingApp && !appTranscript && !appSettled) {
        // The recording's own problem is already in the interface language.
        out.warning = in.recordingIssue
            ? *in.recordingIssue
            : L10n::show(u"Microphone transcript only. Meeting app audio was unavailable."_s);
    } else if (in.meetingApp && hasAppTrack && !micSettled) {
        out.warning = L10n::show(u"Speaker labels or timing are unavailable for the microphone transcript. The two "
                                 u"sources are shown separately."_s);
    } else if (backup && !relayMicText.isEmpty()) {
        out.warning = L10n::show(u"Speaker labels for microphone audio are unavailable."_s);
    } else {
        out.warning = in.recordingIssue;
    }

    out.summaryNamesApp = !in.meetingApp || appSettled || usePartial;
    out.addedAppAudio = appTranscript;
    out.appTrack = hasAppTrack;
    return out;
}

}
