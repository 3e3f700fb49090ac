#include "audio/RecordingArchive.h"
#include "audio/ManifestError.h"

#include "core/io/AtomicFile.h"
#include "core/time/VirtualClock.h"
#include "product/STTError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QString busyMessage
    = QStringLiteral("This recording is still being used by another recording or recovery session");

QByteArray pcm(qsizetype bytes, char fill = 7)
{
    return QByteArray(bytes, fill);
}

mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

QJsonObject manifestOnDisk(const QString& folder)
{
    QFile file(folder + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeManifest(const QString& folder, const RecordingArchive::Manifest& manifest)
{
    AtomicFile::write(folder + QStringLiteral("/manifest.json"), manifest.encoded());
}

void appendRaw(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

template <typename Body>
std::string messageOf(Body body)
{
    try {
        body();
    } catch (const STTError& e) {
        return e.detail().toStdString();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "no error";
}

// Runs body in a child process and returns its exit status (or the signal
// that ended it, negated).
template <typename Body>
int inChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            code = body();
        } catch (...) {
            code = 99;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class RecordingArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString root() const { return temp.filePath(QStringLiteral("support/Recovery")); }
    VirtualClock clock{QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC)};

    std::unique_ptr<RecordingArchive> make(double rate = 24000, Clock::Duration segment = 60s)
    {
        return std::make_unique<RecordingArchive>(rate, QStringLiteral("openai-live"), segment, root(), std::nullopt,
                                                  std::nullopt, std::nullopt, clock);
    }
};

TEST_F(RecordingArchiveTest, NewRecordingIsPrivateAndReadableFromTheStart)
{
    auto archive = make();
    const QString dir = archive->directory();
    EXPECT_EQ(QDir(dir).dirName(), QDir(dir).dirName().toUpper());
    EXPECT_EQ(QDir(dir).dirName().size(), 36);
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(root()), 0700u);
    EXPECT_EQ(modeOf(archive->audioURL()), 0600u);
    EXPECT_EQ(modeOf(dir + QStringLiteral("/manifest.json")), 0600u);
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/.active.lock")));
    EXPECT_EQ(QFileInfo(archive->audioURL()).size(), 0);

    const QJsonObject m = manifestOnDisk(dir);
    EXPECT_EQ(m.value(QStringLiteral("byteCount")).toInteger(), 0);
    EXPECT_EQ(m.value(QStringLiteral("created")).toDouble(), 60.0) << "seconds since 2001-01-01 UTC";
    EXPECT_TRUE(m.value(QStringLiteral("transcripts")).isObject());
    EXPECT_EQ(m.value(QStringLiteral("segmentBytes")).toInteger(), 2880000);
    for (const char* absent : {"segmentEnds", "lastError", "keptAfterEmptyResultAt", "configuration"})
        EXPECT_FALSE(m.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(make(16000)->manifest().segmentBytes, 1920000);
    EXPECT_ANY_THROW(make(24000, 0s));
    EXPECT_ANY_THROW(make(24000, -1s));
    EXPECT_ANY_THROW(make(0));
}

TEST(RecordingArchiveManifest, CodingRules)
{
    RecordingArchive::Manifest m;
    m.created = QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC);
    m.sampleRate = 24000;
    m.engine = QStringLiteral("openai-live");
    m.segmentBytes = 2880000;
    m.byteCount = 4800;
    m.transcripts = {{QStringLiteral("0"), QStringLiteral("Hello \"there\"/\n")}};
    m.lastError = QStringLiteral("boom");
    m.configuration = RecordingArchive::Configuration{{QStringLiteral("en")},       QStringLiteral("p"),
                                                      {QStringLiteral("k")},        QStringLiteral("low"),
                                                      QStringLiteral("simplified"), QStringLiteral("personal")};
    m.mode = QStringLiteral("clean");
    m.translationTarget = QStringLiteral("de");
    m.segmentEnds = std::vector<qint64>{2000, 4800};
    m.keptAfterEmptyResultAt = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 250), Qt::UTC);

    const QByteArray json = m.encoded();
    EXPECT_FALSE(json.contains('\n'));
    EXPECT_TRUE(json.startsWith("{\"created\":60,")) << json.toStdString();
    EXPECT_EQ(RecordingArchive::Manifest::decode(json), m);

    // Any order, any whitespace, unknown keys, nulls for absent optionals.
    const QByteArray other = R"({
        "transcripts" : {}, "unknown": [1, 2], "byteCount": 10, "engine": "x",
        "segmentBytes": 100, "sampleRate": 16000, "created": 60.5, "lastError": null
    })";
    const auto decoded = RecordingArchive::Manifest::decode(other);
    EXPECT_EQ(decoded.byteCount, 10);
    EXPECT_EQ(decoded.created.toMSecsSinceEpoch(), (978307200LL + 60) * 1000 + 500);
    EXPECT_FALSE(decoded.lastError.has_value());

    using Kind = ManifestError::Kind;
    const std::pair<QByteArray, Kind> bad[] = {
        {R"({"byteCount":10,"engine":"x","segmentBytes":100,"sampleRate":1,"created":0})", Kind::missingKey},
        {R"({"transcripts":{},"byteCount":"10","engine":"x","segmentBytes":100,"sampleRate":1,"created":0})",
         Kind::wrongType},
        {R"({"transcripts":{},"byteCount":10.5,"engine":"x","segmentBytes":100,"sampleRate":1,"created":0})",
         Kind::wrongType},
        {"not json", Kind::malformed},
    };
    for (const auto& [text, kind] : bad) {
        try {
            RecordingArchive::Manifest::decode(text);
            ADD_FAILURE() << text.toStdString() << " was decoded";
        } catch (const ManifestError& error) {
            EXPECT_EQ(error.kind(), kind) << text.toStdString();
            EXPECT_EQ(error.userText(), QStringLiteral("The saved recording could not be read."));
        }
    }
}

TEST_F(RecordingArchiveTest, AppendsCheckpointAtMostOncePerSecond)
{
    auto archive = make();
    const QByteArray chunk = pcm(4800); // 100 ms at 24 kHz
    archive->append(chunk);
    EXPECT_EQ(manifestOnDisk(archive->directory()).value(QStringLiteral("byteCount")).toInteger(), 0)
        << "less than a second after creation";

    std::vector<qint64> seenOnDisk;
    for (int i = 1; i <= 30; ++i) {
        clock.advance(100ms);
        archive->append(chunk);
        const qint64 onDisk = manifestOnDisk(archive->directory()).value(QStringLiteral("byteCount")).toInteger();
        if (seenOnDisk.empty() || seenOnDisk.back() != onDisk)
            seenOnDisk.push_back(onDisk);
    }
    // Checkpoints at 1.0 s, 2.0 s and 3.0 s of clock time.
    EXPECT_EQ(seenOnDisk, (std::vector<qint64>{0, 11 * 4800, 21 * 4800, 31 * 4800}));
    EXPECT_EQ(archive->manifest().byteCount, 31 * 4800);
    EXPECT_EQ(archive->duration(), 3100ms);
}

TEST_F(RecordingArchiveTest, CrashMidAppendKeepsEveryWholeSample)
{
    // The child records 3 s after its first checkpoint and dies in the
    // middle of a chunk, leaving half a sample at the end.
    const int status = inChild([&] {
        RecordingArchive archive(24000, QStringLiteral("openai-live"), 60s, root(), std::nullopt, std::nullopt,
                                 std::nullopt, clock);
        for (int i = 0; i < 30; ++i)
            archive.append(pcm(4800));
        appendRaw(archive.audioURL(), pcm(1001));
        ::raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(status, -SIGKILL);
    const QStringList folders = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString childFolder = QDir(root()).filePath(folders.first());

    EXPECT_EQ(manifestOnDisk(childFolder).value(QStringLiteral("byteCount")).toInteger(), 0);
    RecordingArchive reopened(childFolder, true);
    EXPECT_EQ(reopened.manifest().byteCount, 30 * 4800 + 1000);
    EXPECT_EQ(reopened.read(0, reopened.manifest().byteCount).size(), 30 * 4800 + 1000);
    EXPECT_EQ(QFileInfo(reopened.audioURL()).size(), 30 * 4800 + 1001) << "the audio file is never cut on reopen";
    EXPECT_EQ(messageOf([&] { reopened.append(pcm(2)); }), "The recording file is closed");
    EXPECT_EQ(reopened.manifest().byteCount, 30 * 4800 + 1000);
}

TEST_F(RecordingArchiveTest, FailedAppendCutsBackToTheLastWholeChunk)
{
    auto archive = make();
    archive->append(pcm(4800));
    const QString audio = archive->audioURL();
    // A file-size limit makes the kernel accept only part of the next chunk,
    // as a full disk would.
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4800 + 1001, 4800 + 1001};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            archive->append(pcm(4800));
        } catch (const std::exception&) {
            return archive->manifest().byteCount == 4800 ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(QFileInfo(audio).size(), 4800);
    archive->append(pcm(4800));
    EXPECT_EQ(QFileInfo(audio).size(), 9600);
}

TEST_F(RecordingArchiveTest, OneOwnerAtATime)
{
    auto archive = make();
    const QString dir = archive->directory();
    EXPECT_EQ(messageOf([&] { RecordingArchive(dir, true); }), busyMessage.toStdString());
    EXPECT_EQ(messageOf([&] { RecordingArchive::discardPending(dir); }), busyMessage.toStdString());
    RecordingArchive readOnly(dir, false);
    EXPECT_EQ(readOnly.manifest().engine, QStringLiteral("openai-live"));
    readOnly.remove();
    EXPECT_TRUE(QDir(dir).exists()) << "remove() never deletes an owned folder";
    archive.reset();

    // Another process owns it until that process dies.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        RecordingArchive owner(dir, true);
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(messageOf([&] { RecordingArchive(dir, true); }), busyMessage.toStdString());
    EXPECT_FALSE(RecordingArchive::pending(root()).contains(dir));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(messageOf([&] { RecordingArchive(dir, true); }), "no error");
}

TEST_F(RecordingArchiveTest, ReopenRefusesDamagedRecordingsAndLeavesThemAlone)
{
    QString dir;
    RecordingArchive::Manifest good;
    {
        auto archive = make();
        archive->append(pcm(400));
        archive->close();
        dir = archive->directory();
        good = archive->manifest();
    }
    const std::string format = "The saved recording has an invalid format";
    const std::string sections = "The saved recording has invalid section boundaries; the audio file was preserved";
    struct Case {
        const char* name;
        std::function<void(RecordingArchive::Manifest&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"rate 0", [](auto& m) { m.sampleRate = 0; }, format},
        {"negative rate", [](auto& m) { m.sampleRate = -24000; }, format},
        {"segment 0", [](auto& m) { m.segmentBytes = 0; }, format},
        {"odd segment", [](auto& m) { m.segmentBytes = 101; }, format},
        {"repeated end",
         [](auto& m) {
             m.segmentEnds = std::vector<qint64>{100, 100};
         },
         sections},
        {"zero end", [](auto& m) { m.segmentEnds = std::vector<qint64>{0}; }, sections},
        {"odd end", [](auto& m) { m.segmentEnds = std::vector<qint64>{101}; }, sections},
        {"end beyond file", [](auto& m) { m.segmentEnds = std::vector<qint64>{402}; }, sections},
        {"empty ends", [](auto& m) { m.segmentEnds = std::vector<qint64>{}; }, "no error"},
    };
    for (const Case& c : cases) {
        RecordingArchive::Manifest m = good;
        c.change(m);
        writeManifest(dir, m);
        EXPECT_EQ(messageOf([&] { RecordingArchive(dir, true); }), c.message) << c.name;
        EXPECT_EQ(QFileInfo(dir + QStringLiteral("/audio.pcm")).size(), 400) << c.name;
    }
    writeManifest(dir, good);
    // An odd-sized file keeps its whole samples instead of being refused.
    appendRaw(dir + QStringLiteral("/audio.pcm"), pcm(1));
    EXPECT_EQ(RecordingArchive(dir, false).manifest().byteCount, 400);

    QFile::remove(dir + QStringLiteral("/audio.pcm"));
    EXPECT_NE(messageOf([&] { RecordingArchive(dir, true); }), "no error");
    EXPECT_TRUE(QDir(dir).exists());

    // A link in place of the lock file is not followed.
    QFile::remove(dir + QStringLiteral("/.active.lock"));
    ::symlink("/tmp/elsewhere.lock", QFile::encodeName(dir + QStringLiteral("/.active.lock")).constData());
    EXPECT_EQ(messageOf([&] { RecordingArchive::acquireOwnership(dir); }),
              "Could not open the saved recording's ownership lock");
}

TEST(RecordingArchiveSections, RangesFollowFixedSlicesOrExplicitEnds)
{
    QTemporaryDir temp;
    RecordingArchive archive(100, QStringLiteral("e"), 500ms, temp.path()); // 100-byte sections
    using R = std::vector<RecordingArchive::Range>;
    struct Case {
        std::optional<std::vector<qint64>> ends;
        qint64 byteCount;
        R expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 250, R{{0, 100}, {100, 200}, {200, 250}}},
        {std::nullopt, 200, R{{0, 100}, {100, 200}}},
        {std::nullopt, 0, R{}},
        {std::vector<qint64>{120}, 300, R{{0, 120}, {120, 300}}},
        {std::vector<qint64>{120, 300}, 300, R{{0, 120}, {120, 300}}},
        {std::vector<qint64>{}, 300, R{{0, 300}}},
    };
    for (const Case& c : cases) {
        archive.manifest().segmentEnds = c.ends;
        archive.manifest().byteCount = c.byteCount;
        EXPECT_EQ(archive.segmentRanges(), c.expected) << c.byteCount;
    }
}

TEST_F(RecordingArchiveTest, SectionsTranscriptsAndCompleteness)
{
    auto archive = make(100, 1s); // 200-byte sections
    EXPECT_FALSE(archive->isComplete()) << "no audio, no section";
    archive->finishSegment(0);
    EXPECT_TRUE(manifestOnDisk(archive->directory()).value(QStringLiteral("segmentEnds")).toArray().isEmpty());
    EXPECT_TRUE(manifestOnDisk(archive->directory()).contains(QStringLiteral("segmentEnds")));
    archive->append(pcm(300));
    archive->finishSegment(120);
    archive->append(pcm(100));
    archive->manifest().engine = QStringLiteral("changed"); // shows whether the next call checkpoints
    archive->finishSegment(120);
    EXPECT_EQ(manifestOnDisk(archive->directory()).value(QStringLiteral("engine")).toString(),
              QStringLiteral("changed"));
    EXPECT_EQ(archive->manifest().segmentEnds, (std::vector<qint64>{120}));
    EXPECT_EQ(archive->segmentRanges().size(), 2u);

    archive->recordTranscript(QStringLiteral("first"), 0);
    EXPECT_FALSE(archive->isComplete());
    archive->recordTranscript(QString(), 1);
    EXPECT_TRUE(archive->isComplete()) << "an empty transcript still counts";
    archive->recordFailure(QStringLiteral("dropped"));
    EXPECT_FALSE(archive->isComplete());
    archive->clearFailure();
    archive->recordMode(QStringLiteral("rewrite"), QStringLiteral("fr"));
    archive->close();
    archive->close(); // still owned: checkpoints again without failing

    RecordingArchive reopened(archive->directory(), false);
    EXPECT_EQ(reopened.manifest().transcripts.value(QStringLiteral("0")), QStringLiteral("first"));
    EXPECT_TRUE(reopened.manifest().transcripts.contains(QStringLiteral("1")));
    EXPECT_EQ(reopened.manifest().mode, QStringLiteral("rewrite"));
    EXPECT_EQ(reopened.manifest().translationTarget, QStringLiteral("fr"));
    EXPECT_FALSE(reopened.manifest().lastError.has_value());
    EXPECT_TRUE(reopened.isComplete());
}

TEST_F(RecordingArchiveTest, ReadReturnsExactRangesOrFails)
{
    auto archive = make();
    QByteArray audio;
    for (int i = 0; i < 200; ++i)
        audio.append(char(i));
    archive->append(audio);
    EXPECT_EQ(archive->read(10, 20), audio.mid(10, 20));
    EXPECT_TRUE(archive->read(200, 0).isEmpty());
    EXPECT_EQ(messageOf([&] { archive->read(190, 12); }), "The requested saved audio range is invalid");
    EXPECT_EQ(messageOf([&] { archive->read(-2, 2); }), "The requested saved audio range is invalid");
    ::truncate(QFile::encodeName(archive->audioURL()).constData(), 104);
    EXPECT_EQ(messageOf([&] { archive->read(100, 10); }), "Saved audio is incomplete: expected 10 bytes, read 4");
    archive->close();
    EXPECT_EQ(messageOf([&] { archive->append(pcm(2)); }), "The recording file is closed");
}

TEST_F(RecordingArchiveTest, KeptAfterEmptyResultWaitsADayThenGoes)
{
    auto archive = make(100, 1s);
    archive->append(pcm(400));
    archive->recordTranscript(QStringLiteral("  \n"), 0);
    archive->recordTranscript(QStringLiteral("Hello"), 1);
    const QDateTime mark = QDateTime::currentDateTimeUtc();
    archive->keepAfterEmptyResult(mark);
    const QString dir = archive->directory();
    EXPECT_EQ(archive->manifest().transcripts.keys(), QStringList{QStringLiteral("1")});
    EXPECT_FALSE(archive->ownsRecording());
    EXPECT_EQ(RecordingArchive::pending(root()), QStringList{dir});
    archive->close(); // released: must not overwrite what a new owner writes

    EXPECT_EQ(RecordingArchive::sweepCompleted(root(), 24h, mark.addSecs(86400)), 0);
    EXPECT_EQ(RecordingArchive::sweepCompleted(root(), 24h, mark.addSecs(86401)), 1);
    EXPECT_FALSE(QDir(dir).exists());

    // A failure after the mark takes it away: audio with a failure is kept.
    auto failed = make(100, 1s);
    failed->append(pcm(400));
    failed->keepAfterEmptyResult(mark);
    RecordingArchive retry(failed->directory(), true);
    retry.recordFailure(QStringLiteral("again"));
    retry.releaseOwnership();
    EXPECT_FALSE(RecordingArchive(failed->directory(), false).manifest().keptAfterEmptyResultAt.has_value());
    EXPECT_EQ(RecordingArchive::sweepCompleted(root(), 24h, mark.addDays(30)), 0);
}

TEST_F(RecordingArchiveTest, PendingListsFreeRecordingsNewestFirst)
{
    auto older = make();
    older->close();
    older->releaseOwnership();
    auto newer = make();
    newer->close();
    newer->releaseOwnership();
    auto live = make();
    QDir(root()).mkdir(QStringLiteral("no-manifest"));
    QDir(root()).mkdir(QStringLiteral(".hidden"));
    QFile::copy(newer->directory() + QStringLiteral("/manifest.json"),
                root() + QStringLiteral("/.hidden/manifest.json"));

    // The order comes from the file system's creation times, which the test
    // gives itself rather than waiting for the kernel's clock to move on.
    QHash<QString, __int128> created{{older->directory(), 100}, {newer->directory(), 200}};
    const auto creationTime = [&created](const QString& folder) -> std::optional<__int128> {
        if (!created.contains(folder))
            return std::nullopt;
        return created.value(folder);
    };
    EXPECT_EQ(RecordingArchive::pending(root(), creationTime), (QStringList{newer->directory(), older->directory()}));
    created[older->directory()] = 300;
    EXPECT_EQ(RecordingArchive::pending(root(), creationTime), (QStringList{older->directory(), newer->directory()}));
    created.remove(older->directory());
    EXPECT_EQ(RecordingArchive::pending(root(), creationTime), (QStringList{newer->directory(), older->directory()}))
        << "an unreadable creation time counts as the distant past";
    // The file system's own creation times put the two in some order and
    // leave out the live recording and the hidden folder.
    EXPECT_EQ(RecordingArchive::pending(root()).size(), 2);
    EXPECT_TRUE(RecordingArchive::pending(temp.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_EQ(RecordingArchive::savedAudioBytes(live->directory()), 0);
    live->append(pcm(64));
    EXPECT_EQ(RecordingArchive::savedAudioBytes(live->directory()), 64);
    EXPECT_EQ(RecordingArchive::savedAudioBytes(temp.filePath(QStringLiteral("missing"))), 0);

    RecordingArchive::discardPending(older->directory());
    EXPECT_FALSE(QDir(older->directory()).exists());
}

TEST_F(RecordingArchiveTest, SweepRemovesOnlyOldFinishedUnownedRecordings)
{
    const QDateTime later = clock.wallTime().addSecs(86400 + 1);
    auto finished = [&](std::function<void(RecordingArchive&)> shape) {
        auto a = make(100, 1s);
        a->append(pcm(200));
        shape(*a);
        a->close();
        a->releaseOwnership();
        return a->directory();
    };
    const QString complete = finished([](auto& a) { a.recordTranscript(QStringLiteral("x"), 0); });
    const QString untranscribed = finished([](auto&) {});
    const QString failed = finished([](auto& a) {
        a.recordTranscript(QStringLiteral("x"), 0);
        a.recordFailure(QStringLiteral("e"));
    });
    auto empty = make();
    empty->close();
    empty->releaseOwnership();
    auto owned = make(100, 1s);
    owned->append(pcm(200));
    owned->recordTranscript(QStringLiteral("x"), 0);

    EXPECT_EQ(RecordingArchive::sweepCompleted(root(), 24h, clock.wallTime().addSecs(86400)), 0) << "too young";
    EXPECT_EQ(RecordingArchive::sweepCompleted(root(), 24h, later), 2);
    EXPECT_FALSE(QDir(complete).exists());
    EXPECT_FALSE(QDir(empty->directory()).exists());
    EXPECT_TRUE(QDir(untranscribed).exists());
    EXPECT_TRUE(QDir(failed).exists());
    EXPECT_TRUE(QDir(owned->directory()).exists());
}

}
