// The model's own scenario, run by a built-in suite: each step's sentence is
// returned when its promise does not hold.
#include "meeting/transcript/MeetingTranscriptModel.h"

using namespace Qt::StringLiterals;

namespace {

std::vector<MeetingTranscriptTurn> scenarioTurns()
{
    return {
        {.id = u"1"_s, .speakerID = u"provider-c"_s, .text = u"The room opens at nine."_s},
        {.id = u"2"_s, .speakerID = u"provider-a"_s, .text = u"Use the front entrance."_s},
        {.id = u"3"_s, .speakerID = std::nullopt, .text = u"Is the back door locked?"_s},
        {.id = u"4"_s, .speakerID = u"provider-b"_s, .text = u"Yes, leave it locked."_s},
        {.id = u"5"_s, .speakerID = u"provider-a"_s, .text = u"I\u2019ll tell the volunteers."_s},
    };
}

QString joinedTexts(const std::vector<MeetingTranscriptTurn>& turns)
{
    QStringList texts;
    for (const auto& turn : turns)
        texts.append(turn.text);
    return texts.join(u"\n\n"_s);
}

}

QStringList MeetingTranscriptModel::syntheticChecks()
{
    using A = Attribution;
    QStringList failures;
    const auto expect = [&](bool holds, const QString& sentence) {
        if (!holds)
            failures.append(sentence);
    };
    const auto turns = scenarioTurns();
    const QString full = joinedTexts(turns);
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();
    const QString name = u"Maya"_s;
    MeetingTranscriptModel model;

    model.acceptText(a, full, std::nullopt, std::nullopt);
    model.beginAttribution(a, false);
    expect(model.attribution() == A::findingSpeakers && model.isProvisional() && model.copyText() == full,
           u"Complete plain transcript remains copyable during attribution"_s);

    expect(!model.acceptTurns(b, turns) && model.attribution() == A::findingSpeakers,
           u"An old meeting cannot replace the active transcript"_s);

    const bool accepted = model.acceptTurns(a, turns);
    const auto& speakers = model.speakers();
    expect(accepted && !model.isProvisional() && speakers.size() == 3 && speakers[0].id == u"provider-c"_s
               && speakers[0].number == 1 && speakers[1].id == u"provider-a"_s && speakers[1].number == 2
               && speakers[2].id == u"provider-b"_s && speakers[2].number == 3,
           u"Speaker numbering follows first appearance and preserves identity"_s);

    model.renameSpeaker(u"provider-a"_s, name);
    const QStringList labels = {model.label(turns[0]), name, model.label(turns[2]), model.label(turns[3]), name};
    const QString expectedCopy = QStringList{labels[0] + u": "_s + turns[0].text, labels[1] + u": "_s + turns[1].text,
                                             labels[2] + u": "_s + turns[2].text, labels[3] + u": "_s + turns[3].text,
                                             labels[4] + u": "_s + turns[4].text}
                                     .join(u"\n\n"_s);
    expect(model.label(turns[0]) == model.speakers()[0].label() && model.label(turns[1]) == name
               && model.speaker(turns[2]) == std::nullopt && model.copyText() == expectedCopy
               && model.copyText().startsWith(Speaker{.id = {}, .number = 1, .name = std::nullopt}.label() + u": "_s),
           u"Copy includes the complete transcript with the renamed speaker and unknown turn"_s);

    model.reassignTurn(u"2"_s, u"provider-b"_s);
    const auto second = model.speaker(turns[1]);
    const auto fifth = model.speaker(turns[4]);
    expect(second && second->id == u"provider-b"_s && fifth && fifth->id == u"provider-a"_s && fifth->name == name,
           u"Reassigning a turn preserves the speaker's other turns"_s);

    const QString copyBefore = model.copyText();
    const QUrl saved = QUrl::fromLocalFile(u"/fixture/saved-meeting"_s);
    model.markSavedMeeting(saved);
    expect(model.savedMeetingFolder() == saved && model.copyText() == copyBefore,
           u"The local save supplies its Finder folder without changing the copied transcript"_s);

    model.acceptText(c, turns[0].text, u"Microphone only"_s, std::nullopt);
    expect(!model.savedMeetingFolder().has_value(), u"A new meeting has no Finder link to a previous meeting"_s);

    model.beginAttribution(c, true);
    expect(model.attribution() == A::finishingAppAudio && model.isProvisional() && model.copyText() == turns[0].text,
           u"Microphone text is copyable while app audio is still processing"_s);

    model.beginAttribution(c, false);
    expect(model.attribution() == A::findingSpeakers && model.copyText() == turns[0].text,
           u"Progress can advance without replacing the microphone text"_s);

    model.acceptText(c, full, u"Microphone and Meeting app audio"_s, std::nullopt);
    const bool upgraded = model.acceptTurns(c, turns);
    expect(upgraded && !model.isProvisional() && model.sourceSummary() == u"Microphone and Meeting app audio"_s
               && model.plainText() == full,
           u"The same preview upgrades to the complete two-source transcript"_s);

    model.acceptText(d, full, std::nullopt, std::nullopt);
    model.beginAttribution(d, true);
    const std::vector<MeetingTranscriptTurn> firstFour(turns.begin(), turns.begin() + 4);
    const bool partial = model.acceptTurns(d, firstFour);
    expect(!partial && model.copyText() == full && model.attribution() == A::unavailable && !model.isProvisional()
               && model.speakers().empty(),
           u"Incomplete attribution never replaces the transcript or retains prior speaker names"_s);

    expect(!model.shouldShowFinalWindow(true, false, false),
           u"Dismissed microphone-only fallback stays closed while new audio and first results are still shown"_s);
    return failures;
}
