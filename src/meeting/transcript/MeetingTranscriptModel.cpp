#include "meeting/transcript/MeetingTranscriptModel.h"

#include "product/L10n.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The maximal runs of characters that are not white space.
QStringList piecesOf(const QString& text)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

// Words compare under canonical equivalence.
QStringList wordsOf(const QString& text)
{
    QStringList words = piecesOf(text);
    for (QString& word : words)
        word = word.normalized(QString::NormalizationForm_C);
    return words;
}

bool hasVisibleCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

QString collapsedName(const QString& name)
{
    return piecesOf(name).join(u' ');
}

}

QString MeetingTranscriptModel::Speaker::label() const
{
    if (name)
        return *name;
    return L10n::show(u"Speaker "_s + QString::number(number));
}

MeetingTranscriptModel::MeetingTranscriptModel(QObject* parent)
    : QObject(parent)
{
}

bool MeetingTranscriptModel::isSameMeeting(const QUuid& meetingID) const
{
    return m_meetingID && *m_meetingID == meetingID;
}

void MeetingTranscriptModel::setAttribution(Attribution attribution)
{
    m_attribution = attribution;
    emit attributionChanged();
}

void MeetingTranscriptModel::acceptText(const QUuid& meetingID, const QString& text,
                                        const std::optional<QString>& sourceSummary,
                                        const std::optional<QString>& warning)
{
    const bool same = isSameMeeting(meetingID);
    if (same && m_attribution == Attribution::ready)
        return;
    if (!same) {
        m_meetingID = meetingID;
        emit meetingIDChanged();
        m_turns.clear();
        emit turnsChanged();
        m_speakers.clear();
        emit speakersChanged();
        m_savedMeetingFolder.reset();
        emit savedMeetingFolderChanged();
        m_reassignments.clear();
        emit reassignmentsChanged();
        setAttribution(Attribution::plain);
    }
    m_plainText = text;
    emit plainTextChanged();
    m_sourceSummary = sourceSummary;
    emit sourceSummaryChanged();
    m_warning = warning;
    emit warningChanged();
}

void MeetingTranscriptModel::markSavedMeeting(const QUrl& folder)
{
    if (!folder.isLocalFile())
        return;
    m_savedMeetingFolder = folder;
    emit savedMeetingFolderChanged();
}

void MeetingTranscriptModel::beginAttribution(const QUuid& meetingID, bool appAudioPending)
{
    if (!isSameMeeting(meetingID) || m_attribution == Attribution::ready)
        return;
    setAttribution(appAudioPending ? Attribution::finishingAppAudio : Attribution::findingSpeakers);
}

bool MeetingTranscriptModel::isProvisional() const
{
    return m_attribution == Attribution::findingSpeakers || m_attribution == Attribution::finishingAppAudio;
}

bool MeetingTranscriptModel::shouldShowFinalWindow(bool hadPreview, bool previewStillOpen, bool addedAppAudio) const
{
    if (!hadPreview)
        return true;
    if (previewStillOpen)
        return false;
    return addedAppAudio || m_attribution == Attribution::ready;
}

void MeetingTranscriptModel::finishWithoutAttribution(const QUuid& meetingID)
{
    if (!isSameMeeting(meetingID) || m_attribution == Attribution::ready)
        return;
    setAttribution(Attribution::unavailable);
}

bool MeetingTranscriptModel::acceptTurns(const QUuid& meetingID, const std::vector<MeetingTranscriptTurn>& turns)
{
    if (!isSameMeeting(meetingID) || m_attribution == Attribution::ready)
        return false;
    const auto giveUp = [&] {
        finishWithoutAttribution(meetingID);
        return false;
    };
    if (turns.empty())
        return giveUp();
    QSet<QString> ids;
    QStringList turnWords;
    for (const auto& turn : turns) {
        if (turn.id.isEmpty() || ids.contains(turn.id) || !hasVisibleCharacter(turn.text))
            return giveUp();
        ids.insert(turn.id);
        turnWords.append(wordsOf(turn.text));
    }
    if (turnWords != wordsOf(m_plainText))
        return giveUp();
    std::vector<Speaker> speakers;
    QSet<QString> seen;
    for (const auto& turn : turns) {
        if (!turn.speakerID || turn.speakerID->isEmpty() || seen.contains(*turn.speakerID))
            continue;
        seen.insert(*turn.speakerID);
        speakers.push_back(Speaker{.id = *turn.speakerID, .number = int(speakers.size()) + 1, .name = std::nullopt});
    }
    if (speakers.empty())
        return giveUp();
    m_speakers = std::move(speakers);
    emit speakersChanged();
    m_turns = turns;
    emit turnsChanged();
    setAttribution(Attribution::ready);
    return true;
}

void MeetingTranscriptModel::renameSpeaker(const QString& id, const QString& name)
{
    const auto it = std::find_if(m_speakers.begin(), m_speakers.end(), [&](const Speaker& s) { return s.id == id; });
    if (it == m_speakers.end())
        return;
    const QString collapsed = collapsedName(name);
    if (collapsed.isEmpty())
        return;
    it->name = collapsed;
    emit speakersChanged();
}

void MeetingTranscriptModel::reassignTurn(const QString& turnID, const std::optional<QString>& speakerID)
{
    const bool known
        = std::any_of(m_turns.cbegin(), m_turns.cend(), [&](const MeetingTranscriptTurn& t) { return t.id == turnID; });
    if (!known)
        return;
    if (speakerID) {
        const bool exists
            = std::any_of(m_speakers.cbegin(), m_speakers.cend(), [&](const Speaker& s) { return s.id == *speakerID; });
        if (!exists)
            return;
    }
    m_reassignments.insert(turnID, speakerID);
    emit reassignmentsChanged();
}

std::optional<MeetingTranscriptModel::Speaker> MeetingTranscriptModel::speaker(const MeetingTranscriptTurn& turn) const
{
    const auto moved = m_reassignments.constFind(turn.id);
    const std::optional<QString> id = moved != m_reassignments.cend() ? moved.value() : turn.speakerID;
    if (!id)
        return std::nullopt;
    const auto it = std::find_if(m_speakers.cbegin(), m_speakers.cend(), [&](const Speaker& s) { return s.id == *id; });
    if (it == m_speakers.cend())
        return std::nullopt;
    return *it;
}

QString MeetingTranscriptModel::label(const MeetingTranscriptTurn& turn) const
{
    const auto found = speaker(turn);
    if (!found)
        return L10n::show(u"Unknown speaker"_s);
    return found->label();
}

QString MeetingTranscriptModel::copyText() const
{
    if (m_attribution != Attribution::ready)
        return m_plainText;
    QStringList paragraphs;
    for (const auto& turn : m_turns)
        paragraphs.append(label(turn) + u": "_s + turn.text.trimmed());
    return paragraphs.join(u"\n\n"_s);
}
