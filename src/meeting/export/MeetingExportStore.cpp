#include "meeting/export/MeetingExportStore.h"

#include "audio/RecordingArchive.h"

#include "core/error/CancellationError.h"
#include "core/io/AtomicFile.h"
#include "core/log/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QtEndian>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString pendingFolder = u".pending"_s;
const QString appFileName = u"app.wav"_s;
const QString microphoneFileName = u"microphone.wav"_s;
const QString transcriptFileName = u"transcript.md"_s;
constexpr qint64 headerBytes = 44;

bool flushToDisk(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

}

struct MeetingExportStore::Draft {
    QUuid id;
    QDateTime start;
    QTimeZone timeZone;
    QString sourceName;
    bool expectsAppAudio = false;
    MeetingExportDetails details;
    std::unique_ptr<QFile> appFile;
    std::optional<double> appRate;
    quint32 appBytes = 0;
    bool appFailed = false;
    bool micSaved = false;
    bool audioFinished = false;
    bool cleanApp = false;
    bool transcriptFinished = false;
    std::optional<QString> text;
    std::optional<QString> descriptionSource;
    QStringList speakerNames;
    std::optional<QString> warning;
    std::function<void(const QString&)> onSaved;
};

MeetingExportStore& MeetingExportStore::shared()
{
    static MeetingExportStore store(QFileInfo(RecordingArchive::root()).dir().filePath(u"Meetings"_s));
    return store;
}

MeetingExportStore::MeetingExportStore(QString root)
    : m_root(std::move(root))
    , m_queue(std::make_unique<SerialQueue>(u"ai.talvenora.quive.meeting-export"_s))
{
}

MeetingExportStore::~MeetingExportStore()
{
    // The queue finishes what was handed to it before the drafts go.
    m_queue.reset();
}

QString MeetingExportStore::uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

bool MeetingExportStore::isAcceptedRate(double rate)
{
    return std::isfinite(rate) && rate >= minimumSampleRate && rate <= maximumSampleRate;
}

QByteArray MeetingExportStore::wavHeader(double rate, quint32 bytes)
{
    const auto rounded = quint32(std::round(rate));
    QByteArray header(headerBytes, '\0');
    char* out = header.data();
    std::memcpy(out, "RIFF", 4);
    qToLittleEndian<quint32>(bytes + 36, out + 4);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, out + 16);
    qToLittleEndian<quint16>(1, out + 20);
    qToLittleEndian<quint16>(1, out + 22);
    qToLittleEndian<quint32>(rounded, out + 24);
    qToLittleEndian<quint32>(rounded * 2, out + 28);
    qToLittleEndian<quint16>(2, out + 32);
    qToLittleEndian<quint16>(16, out + 34);
    std::memcpy(out + 36, "data", 4);
    qToLittleEndian<quint32>(bytes, out + 40);
    return header;
}

QString MeetingExportStore::createLibraryLocked()
{
    if (m_erasing)
        throw CancellationError();
    AtomicFile::ensureDirectory(m_root, 0700);
    return m_root;
}

QString MeetingExportStore::libraryDirectory()
{
    std::lock_guard guard(m_lock);
    return createLibraryLocked();
}

bool MeetingExportStore::hasSavedMeeting() const
{
    QDirIterator entries(m_root, QDir::Dirs | QDir::NoDotAndDotDot);
    return entries.hasNext();
}

QString MeetingExportStore::stagingDirectory(const QUuid& id)
{
    const QString library = libraryDirectory();
    const QString staging = QDir(library).filePath(pendingFolder + u'/' + uuidText(id));
    std::lock_guard guard(m_lock);
    if (m_erasing)
        throw CancellationError();
    AtomicFile::ensureDirectory(staging, 0700);
    return staging;
}

bool MeetingExportStore::begin(const QUuid& id, const QDateTime& start, const QTimeZone& timeZone,
                               const QString& sourceName, bool expectsAppAudio)
{
    std::lock_guard guard(m_lock);
    if (m_terminating || m_active.contains(id))
        return false;
    m_active.insert(id);
    auto draft = std::make_shared<Draft>();
    draft->id = id;
    draft->start = start;
    draft->timeZone = timeZone;
    draft->sourceName = sourceName;
    draft->expectsAppAudio = expectsAppAudio;
    // Queued under the lock, so no later call for this meeting can queue
    // work ahead of its draft.
    m_queue->async([this, draft] { m_drafts.insert(draft->id, draft); });
    return true;
}

void MeetingExportStore::setDetails(const QUuid& id, const MeetingExportDetails& details)
{
    m_queue->async([this, id, details] {
        if (const auto draft = m_drafts.value(id))
            draft->details = details;
    });
}

void MeetingExportStore::appendAppAudio(const QUuid& id, const QByteArray& pcm16, double sampleRate)
{
    if (pcm16.isEmpty() || pcm16.size() % 2 != 0 || !isAcceptedRate(sampleRate))
        return;
    {
        std::lock_guard guard(m_lock);
        if (!m_active.contains(id) || m_cappedAudio.contains(id))
            return;
        if (maximumQueuedAudioBytes - m_queuedAudioBytes < pcm16.size()) {
            // From here on this meeting's application audio is incomplete.
            m_cappedAudio.insert(id);
            return;
        }
        m_queuedAudioBytes += pcm16.size();
    }
    m_queue->async([this, id, pcm16, sampleRate] {
        appendOnQueue(id, pcm16, sampleRate);
        std::lock_guard guard(m_lock);
        m_queuedAudioBytes -= pcm16.size();
    });
}

void MeetingExportStore::appendOnQueue(const QUuid& id, const QByteArray& pcm16, double sampleRate)
{
    const auto draft = m_drafts.value(id);
    if (!draft || draft->audioFinished || draft->appFailed)
        return;
    if (!draft->appFile) {
        try {
            const QString path = QDir(stagingDirectory(id)).filePath(appFileName);
            auto file = std::make_unique<QFile>(path);
            // NewOnly: a file already there is never written over.
            if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)
                || file->write(QByteArray(headerBytes, '\0')) != headerBytes) {
                draft->appFailed = true;
                return;
            }
            draft->appFile = std::move(file);
            draft->appRate = sampleRate;
        } catch (...) {
            draft->appFailed = true;
            return;
        }
    }
    if (*draft->appRate != sampleRate || pcm16.size() > maximumSampleBytes - qint64(draft->appBytes)) {
        draft->appFailed = true;
        return;
    }
    if (draft->appFile->write(pcm16) != pcm16.size()) {
        draft->appFailed = true;
        return;
    }
    draft->appBytes += quint32(pcm16.size());
}

void MeetingExportStore::stageMicrophone(const QUuid& id, const QString& pcmPath, double sampleRate)
{
    {
        std::lock_guard guard(m_lock);
        if (!m_active.contains(id))
            return;
    }
    if (!isAcceptedRate(sampleRate))
        return;
    const int source = ::open(QFile::encodeName(pcmPath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    m_queue->async([this, id, source, sampleRate] {
        const auto draft = m_drafts.value(id);
        if (draft && !draft->audioFinished)
            stageMicrophoneOnQueue(*draft, source, sampleRate);
        ::close(source);
    });
}

void MeetingExportStore::stageMicrophoneOnQueue(Draft& draft, int source, double sampleRate)
{
    QString target;
    try {
        target = QDir(stagingDirectory(draft.id)).filePath(microphoneFileName);
    } catch (...) {
        return;
    }
    const off_t size = ::lseek(source, 0, SEEK_END);
    if (size <= 0 || size > maximumSampleBytes || size % 2 != 0 || ::lseek(source, 0, SEEK_SET) != 0)
        return;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    if (file.write(wavHeader(sampleRate, quint32(size))) != headerBytes)
        return;
    // In pieces: a long meeting's recording is never read into memory whole.
    QByteArray piece(copyPieceBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(source, piece.data(), size_t(piece.size()));
        if (read <= 0)
            break;
        if (file.write(piece.constData(), read) != read)
            return;
    }
    if (file.pos() == qint64(size) + headerBytes && flushToDisk(file))
        draft.micSaved = true;
}

void MeetingExportStore::finishAudio(const QUuid& id, bool appAudioComplete)
{
    m_queue->async([this, id, appAudioComplete] { finishAudioOnQueue(id, appAudioComplete); });
}

void MeetingExportStore::finishAudioOnQueue(const QUuid& id, bool appAudioComplete)
{
    const auto draft = m_drafts.value(id);
    if (!draft || draft->audioFinished)
        return;
    bool capped = false;
    {
        std::lock_guard guard(m_lock);
        capped = m_cappedAudio.contains(id);
    }
    if (draft->appFile && draft->appRate) {
        QFile& file = *draft->appFile;
        const bool completed = file.resize(headerBytes + draft->appBytes) && file.seek(0)
            && file.write(wavHeader(*draft->appRate, draft->appBytes)) == headerBytes && flushToDisk(file);
        // A file whose header could not be completed is not a WAV file.
        if (!completed)
            draft->appBytes = 0;
        file.close();
        draft->appFile.reset();
    }
    draft->cleanApp = appAudioComplete && !capped && !draft->appFailed && draft->appBytes != 0;
    draft->audioFinished = true;
    trySeal(id);
}

void MeetingExportStore::finishTranscript(const QUuid& id, const std::optional<QString>& text,
                                          const QStringList& speakerNames, const std::optional<QString>& warning,
                                          const std::optional<QString>& descriptionSource,
                                          std::function<void(const QString&)> onSaved)
{
    m_queue->async([=, this, onSaved = std::move(onSaved)]() mutable {
        const auto draft = m_drafts.value(id);
        if (!draft || draft->transcriptFinished)
            return;
        draft->text = text;
        draft->speakerNames = speakerNames;
        draft->warning = warning;
        draft->descriptionSource = descriptionSource;
        draft->onSaved = std::move(onSaved);
        draft->transcriptFinished = true;
        trySeal(id);
    });
}

void MeetingExportStore::discard(const QUuid& id)
{
    {
        std::lock_guard guard(m_lock);
        m_active.remove(id);
        m_cappedAudio.remove(id);
    }
    m_queue->async([this, id] {
        const auto draft = m_drafts.take(id);
        if (!draft)
            return;
        if (draft->appFile)
            draft->appFile->close();
        // A discarded meeting leaves nothing behind; a failure is not worth
        // more than that.
        QDir(QDir(m_root).filePath(pendingFolder + u'/' + uuidText(id))).removeRecursively();
    });
}

void MeetingExportStore::trySeal(const QUuid& id)
{
    const auto draft = m_drafts.value(id);
    if (!draft || !draft->audioFinished || !draft->transcriptFinished)
        return;
    {
        std::lock_guard guard(m_lock);
        if (!m_active.remove(id))
            return;
        ++m_sealing;
    }
    seal(*draft);
    m_drafts.remove(id);
    std::lock_guard guard(m_lock);
    m_cappedAudio.remove(id);
    --m_sealing;
}

void MeetingExportStore::seal(Draft& draft)
{
    try {
        const QString staging = stagingDirectory(draft.id);
        const auto [title, body] = transcript(MeetingTranscriptText::Facts{
            .start = draft.start,
            .timeZone = draft.timeZone,
            .source = draft.sourceName,
            .details = draft.details,
            .text = draft.text,
            .speakerNames = draft.speakerNames,
            .warning = draft.warning,
            .micSaved = draft.micSaved,
            .expectsApp = draft.expectsAppAudio,
            .cleanApp = draft.cleanApp,
            .descriptionSource = draft.descriptionSource,
        });
        const QString name = MeetingTranscriptText::formatDate(draft.start, draft.timeZone, u"yyyy-MM-dd HH-mm Z"_s)
            + u" - "_s + title;
        AtomicFile::write(QDir(staging).filePath(transcriptFileName), body.toUtf8(), 0644);
        if (!draft.micSaved)
            QFile::remove(QDir(staging).filePath(microphoneFileName));
        if (draft.appBytes == 0)
            QFile::remove(QDir(staging).filePath(appFileName));
        QString destination;
        {
            std::lock_guard guard(m_lock);
            if (m_erasing)
                throw CancellationError();
            // The move refuses to replace anything, so a folder that appeared
            // meanwhile is never overwritten either.
            destination = QDir(m_root).filePath(name);
            if (!AtomicFile::renameWithoutReplacing(staging, destination)) {
                destination = QDir(m_root).filePath(name + u" - "_s + uuidText(draft.id));
                if (!AtomicFile::renameWithoutReplacing(staging, destination))
                    throw std::runtime_error("the meeting folder's name is taken");
            }
        }
        if (draft.onSaved)
            draft.onSaved(destination);
    } catch (const CancellationError&) {
    } catch (...) {
        Log::warn(u"Meeting export could not finish local staging."_s);
    }
}

bool MeetingExportStore::prepareForTermination(bool erasing)
{
    std::lock_guard guard(m_lock);
    m_terminating = true;
    m_erasing = erasing;
    return !m_active.isEmpty() || m_sealing > 0;
}

bool MeetingExportStore::waitForLocalStaging()
{
    auto reached = std::make_shared<QSemaphore>(0);
    m_queue->async([reached] { reached->release(); });
    return reached->tryAcquire(1, int(stagingWait.count()));
}
