#include "meeting/transcript/MeetingTranscriptModel.h"
#include "meeting/transcript/MeetingAudioSource.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Attribution = MeetingTranscriptModel::Attribution;
using Turns = std::vector<MeetingTranscriptTurn>;

namespace {

MeetingTranscriptTurn turn(const QString& id, std::optional<QString> speaker, const QString& text)
{
    return MeetingTranscriptTurn{.id = id, .speakerID = std::move(speaker), .text = text};
}

// A model showing `text` for a meeting whose attribution is under way.
struct Fixture {
    explicit Fixture(const QString& text)
    {
        model.acceptText(meeting, text, std::nullopt, std::nullopt);
        model.beginAttribution(meeting, false);
    }
    QUuid meeting = QUuid::createUuid();
    MeetingTranscriptModel model;
};

}

TEST(MeetingTranscriptModelTest, TheBuiltInScenarioHolds)
{
    EXPECT_EQ(MeetingTranscriptModel::syntheticChecks(), QStringList());
}

TEST(MeetingTranscriptModelTest, TurnsAreTakenOnlyWhenTheirWordsAreThePlainText)
{
    const QString plain = u"one  two\n\nthree caf\u00e9"_s;
    struct Case {
        const char* name;
        Turns turns;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"other spacing and line breaks",
         {turn(u"a"_s, u"s1"_s, u"one two"_s), turn(u"b"_s, u"s2"_s, u"\tthree\n caf\u00e9 "_s)},
         true},
        {"canonically equivalent word", {turn(u"a"_s, u"s1"_s, u"one two three cafe\u0301"_s)}, true},
        {"one speaker among unknown turns",
         {turn(u"a"_s, std::nullopt, u"one two"_s), turn(u"b"_s, u"s2"_s, u"three caf\u00e9"_s)},
         true},
        {"no turns", {}, false},
        {"a missing last word", {turn(u"a"_s, u"s1"_s, u"one two three"_s)}, false},
        {"a missing first word", {turn(u"a"_s, u"s1"_s, u"two three caf\u00e9"_s)}, false},
        {"an extra word", {turn(u"a"_s, u"s1"_s, u"one two three caf\u00e9 four"_s)}, false},
        {"a different word", {turn(u"a"_s, u"s1"_s, u"one too three caf\u00e9"_s)}, false},
        {"a repeated turn id",
         {turn(u"a"_s, u"s1"_s, u"one two"_s), turn(u"a"_s, u"s2"_s, u"three caf\u00e9"_s)},
         false},
        {"an empty turn id", {turn(u""_s, u"s1"_s, u"one two three caf\u00e9"_s)}, false},
        {"a turn of white space only",
         {turn(u"a"_s, u"s1"_s, u"one two three caf\u00e9"_s), turn(u"b"_s, u"s1"_s, u" \n "_s)},
         false},
        {"no speaker ids",
         {turn(u"a"_s, std::nullopt, u"one two"_s), turn(u"b"_s, u""_s, u"three caf\u00e9"_s)},
         false},
    };
    for (const auto& c : cases) {
        Fixture f(plain);
        EXPECT_EQ(f.model.acceptTurns(f.meeting, c.turns), c.accepted) << c.name;
        EXPECT_EQ(f.model.attribution(), c.accepted ? Attribution::ready : Attribution::unavailable) << c.name;
        EXPECT_EQ(f.model.plainText(), plain) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(f.model.turns().empty()) << c.name;
            EXPECT_EQ(f.model.copyText(), plain) << c.name;
        }
    }
}

TEST(MeetingTranscriptModelTest, SpeakersAreNumberedByFirstAppearance)
{
    Fixture f(u"a b c d"_s);
    ASSERT_TRUE(f.model.acceptTurns(f.meeting,
                                    {turn(u"1"_s, u"x"_s, u"a"_s), turn(u"2"_s, u"y"_s, u"b"_s),
                                     turn(u"3"_s, u"x"_s, u"c"_s), turn(u"4"_s, u"z"_s, u"d"_s)}));
    ASSERT_EQ(f.model.speakers().size(), 3u);
    EXPECT_EQ(f.model.speakers()[0].id, u"x"_s);
    EXPECT_EQ(f.model.speakers()[2].number, 3);
    EXPECT_EQ(f.model.label(f.model.turns()[2]), u"Speaker 1"_s);
    EXPECT_EQ(f.model.copyText(), u"Speaker 1: a\n\nSpeaker 2: b\n\nSpeaker 1: c\n\nSpeaker 3: d"_s);
    // Once ready, the meeting's transcript stays as it is.
    f.model.acceptText(f.meeting, u"other"_s, u"Summary"_s, u"Warning"_s);
    f.model.finishWithoutAttribution(f.meeting);
    EXPECT_FALSE(f.model.acceptTurns(f.meeting, {turn(u"9"_s, u"q"_s, u"a b c d"_s)}));
    EXPECT_EQ(f.model.plainText(), u"a b c d"_s);
    EXPECT_EQ(f.model.sourceSummary(), std::nullopt);
    EXPECT_EQ(f.model.warning(), std::nullopt);
    EXPECT_EQ(f.model.attribution(), Attribution::ready);
}

TEST(MeetingTranscriptModelTest, RenamesAndReassignments)
{
    Fixture f(u" Hello there.  Bye. "_s);
    ASSERT_TRUE(
        f.model.acceptTurns(f.meeting, {turn(u"1"_s, u"x"_s, u" Hello there. "_s), turn(u"2"_s, u"y"_s, u"Bye."_s)}));
    QSignalSpy renamed(&f.model, &MeetingTranscriptModel::speakersChanged);

    struct Rename {
        QString id;
        QString name;
        std::optional<QString> expected;
    };
    for (const Rename& r : std::vector<Rename>{{u"x"_s, u"  Ada \n  Lovelace "_s, u"Ada Lovelace"_s},
                                               {u"x"_s, u"   \n "_s, u"Ada Lovelace"_s},
                                               {u"nobody"_s, u"Grace"_s, u"Ada Lovelace"_s}}) {
        f.model.renameSpeaker(r.id, r.name);
        EXPECT_EQ(f.model.speakers()[0].name, r.expected) << r.name.toStdString();
    }
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(f.model.copyText(), u"Ada Lovelace: Hello there.\n\nSpeaker 2: Bye."_s);

    f.model.reassignTurn(u"2"_s, u"nobody"_s);
    f.model.reassignTurn(u"missing"_s, u"x"_s);
    EXPECT_EQ(f.model.label(f.model.turns()[1]), u"Speaker 2"_s);
    f.model.reassignTurn(u"2"_s, u"x"_s);
    EXPECT_EQ(f.model.label(f.model.turns()[1]), u"Ada Lovelace"_s);
    f.model.reassignTurn(u"1"_s, std::nullopt);
    EXPECT_EQ(f.model.label(f.model.turns()[0]), u"Unknown speaker"_s);
    EXPECT_EQ(f.model.copyText(), u"Unknown speaker: Hello there.\n\nAda Lovelace: Bye."_s);
}

TEST(MeetingTranscriptModelTest, PlainTextStagesOfOneMeetingAndTheNext)
{
    MeetingTranscriptModel model;
    const QUuid first = QUuid::createUuid();
    model.acceptText(first, u"  raw text \n"_s, u"Microphone only"_s, std::nullopt);
    EXPECT_EQ(model.copyText(), u"  raw text \n"_s);
    model.beginAttribution(QUuid::createUuid(), true);
    EXPECT_EQ(model.attribution(), Attribution::plain);
    model.finishWithoutAttribution(first);
    EXPECT_EQ(model.attribution(), Attribution::unavailable);
    EXPECT_EQ(model.copyText(), u"  raw text \n"_s);
    model.beginAttribution(first, true);
    EXPECT_EQ(model.attribution(), Attribution::finishingAppAudio);

    model.markSavedMeeting(QUrl(u"https://example.com/meeting"_s));
    EXPECT_EQ(model.savedMeetingFolder(), std::nullopt);
    model.markSavedMeeting(QUrl::fromLocalFile(u"/tmp/saved"_s));
    EXPECT_EQ(model.savedMeetingFolder(), QUrl::fromLocalFile(u"/tmp/saved"_s));

    // The same meeting replaces its text and keeps its state.
    model.acceptText(first, u"longer text"_s, std::nullopt, u"careful"_s);
    EXPECT_EQ(model.attribution(), Attribution::finishingAppAudio);
    EXPECT_TRUE(model.savedMeetingFolder().has_value());
    EXPECT_EQ(model.sourceSummary(), std::nullopt);
    EXPECT_EQ(model.warning(), u"careful"_s);

    model.acceptText(QUuid::createUuid(), u"next"_s, std::nullopt, std::nullopt);
    EXPECT_EQ(model.attribution(), Attribution::plain);
    EXPECT_EQ(model.savedMeetingFolder(), std::nullopt);
}

TEST(MeetingTranscriptModelTest, FinalWindowDecision)
{
    struct Case {
        bool hadPreview, stillOpen, addedAppAudio, ready, expected;
    };
    for (const Case& c : std::vector<Case>{{false, false, false, false, true},
                                           {true, true, true, true, false},
                                           {true, false, true, false, true},
                                           {true, false, false, true, true},
                                           {true, false, false, false, false}}) {
        Fixture f(u"words"_s);
        if (c.ready) {
            ASSERT_TRUE(f.model.acceptTurns(f.meeting, {turn(u"1"_s, u"x"_s, u"words"_s)}));
        }
        EXPECT_EQ(f.model.shouldShowFinalWindow(c.hadPreview, c.stillOpen, c.addedAppAudio), c.expected);
    }
}

TEST(MeetingTranscriptModelTest, AudioSourceSummaries)
{
    EXPECT_EQ(MeetingAudioSource::microphoneOnly().summary(), u"Microphone only"_s);
    const auto app = MeetingAudioSource::meetingApp({.id = u"4242"_s, .name = u"Meeting app"_s});
    EXPECT_EQ(app.summary(), u"Microphone and Meeting app audio"_s);
    EXPECT_NE(app, MeetingAudioSource::microphoneOnly());
}
