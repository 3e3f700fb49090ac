#pragma once
// The state behind a meeting transcript window. The meeting coordinator feeds
// it in stages: the plain transcript text (acceptText), the progress of
// speaker attribution (beginAttribution), then either the speaker turns
// (acceptTurns) or the decision that none will come
// (finishWithoutAttribution); after the save, the saved folder. The user may
// rename a speaker, move one turn to another speaker or to no known speaker,
// and copy the transcript. Turns replace the text the user sees only when
// their words are exactly the words of the plain text, so an incomplete or
// foreign set never does. Main thread only; every change of a property is
// announced by its signal.
#include "meeting/transcript/MeetingTranscriptTurn.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <vector>

class MeetingTranscriptModel : public QObject {
    Q_OBJECT

public:
    struct Speaker {
        QString id;
        int number = 0;
        std::optional<QString> name;
        // The given name, else "Speaker <number>" in the interface language.
        QString label() const;
        bool operator==(const Speaker&) const = default;
    };

    enum class Attribution { plain, findingSpeakers, finishingAppAudio, ready, unavailable };

    explicit MeetingTranscriptModel(QObject* parent = nullptr);

    const std::optional<QUuid>& meetingID() const { return m_meetingID; }
    const QString& plainText() const { return m_plainText; }
    const std::vector<MeetingTranscriptTurn>& turns() const { return m_turns; }
    const std::vector<Speaker>& speakers() const { return m_speakers; }
    Attribution attribution() const { return m_attribution; }
    const std::optional<QString>& sourceSummary() const { return m_sourceSummary; }
    const std::optional<QString>& warning() const { return m_warning; }
    const std::optional<QUrl>& savedMeetingFolder() const { return m_savedMeetingFolder; }

    void acceptText(const QUuid& meetingID, const QString& text, const std::optional<QString>& sourceSummary,
                    const std::optional<QString>& warning);
    // Only a local file URL is taken.
    void markSavedMeeting(const QUrl& folder);
    void beginAttribution(const QUuid& meetingID, bool appAudioPending);
    bool isProvisional() const;
    bool shouldShowFinalWindow(bool hadPreview, bool previewStillOpen, bool addedAppAudio) const;
    void finishWithoutAttribution(const QUuid& meetingID);
    // True when the turns became the transcript.
    bool acceptTurns(const QUuid& meetingID, const std::vector<MeetingTranscriptTurn>& turns);
    void renameSpeaker(const QString& id, const QString& name);
    // `speakerID` none: the turn has no known speaker.
    void reassignTurn(const QString& turnID, const std::optional<QString>& speakerID);
    std::optional<Speaker> speaker(const MeetingTranscriptTurn& turn) const;
    QString label(const MeetingTranscriptTurn& turn) const;
    // What the window's copy action hands on.
    QString copyText() const;

    // Runs the fixed scenario of the model's promises on a fresh model and
    // returns the sentence of every promise that does not hold.
    static QStringList syntheticChecks();

signals:
    void meetingIDChanged();
    void plainTextChanged();
    void turnsChanged();
    void speakersChanged();
    void attributionChanged();
    void sourceSummaryChanged();
    void warningChanged();
    void savedMeetingFolderChanged();
    // A rename or a reassignment changed what a turn is labelled.
    void reassignmentsChanged();

private:
    bool isSameMeeting(const QUuid& meetingID) const;
    void setAttribution(Attribution attribution);

    // A turn moved by the user: to a speaker, or to no known speaker (none).
    using Assignment = std::optional<QString>;

    std::optional<QUuid> m_meetingID;
    QString m_plainText;
    std::vector<MeetingTranscriptTurn> m_turns;
    std::vector<Speaker> m_speakers;
    Attribution m_attribution = Attribution::plain;
    std::optional<QString> m_sourceSummary;
    std::optional<QString> m_warning;
    std::optional<QUrl> m_savedMeetingFolder;
    QHash<QString, Assignment> m_reassignments;
};
