#include "usage/UsageTally.h"

#include "usage/UsageDayKeys.h"

#include "history/History.h"
#include "history/HistoryFile.h"
#include "history/StorePaths.h"

#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/queue/SerialQueue.h"

#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <atomic>
#include <cmath>

using namespace Qt::StringLiterals;

const QString UsageTally::malformedPrefix = u"usage-tally.malformed-"_s;

// The latest completed save, shared by the queue and the main thread.
struct UsageTally::WriteOutcomes {
    struct Outcome {
        quint64 sequence = 0;
        bool ok = false;
    };
    QMutex lock;
    std::optional<Outcome> latest;
    // The number of the newest save requested (the queue skips older ones).
    std::atomic<quint64> newestRequested = 0;

    // An outcome older than the one kept never replaces it: an encoding
    // failure is recorded at once, while an earlier write may still finish.
    void set(quint64 sequence, bool ok)
    {
        QMutexLocker guard(&lock);
        if (!latest || latest->sequence < sequence)
            latest = Outcome{sequence, ok};
    }
    std::optional<Outcome> get()
    {
        QMutexLocker guard(&lock);
        return latest;
    }
};

namespace {

UsageTally::Options completed(UsageTally::Options options)
{
    if (!options.stamp)
        options.stamp = &HistoryFile::stamp;
    if (!options.suffix) {
        options.suffix
            = [] { return u"%1"_s.arg(QRandomGenerator::global()->bounded(0x10000u), 4, 16, QLatin1Char('0')); };
    }
    if (!options.log)
        options.log = &Log::info;
    return options;
}

}

QString UsageTally::productionPath()
{
    return History::directory() + u"/usage-tally.json"_s;
}

bool UsageTally::acceptsPath(const QString& path, bool allowProductionPath)
{
    return StorePaths::approvedPath(path, productionPath(), allowProductionPath).has_value();
}

std::unique_ptr<UsageTally> UsageTally::open(const QString& path, bool allowProductionPath)
{
    return open(path, allowProductionPath, Options{});
}

std::unique_ptr<UsageTally> UsageTally::open(const QString& path, bool allowProductionPath, Options options)
{
    const std::optional<QString> approved = StorePaths::approvedPath(path, productionPath(), allowProductionPath);
    if (!approved)
        return nullptr;
    std::unique_ptr<UsageTally> tally(new UsageTally(*approved, completed(std::move(options))));
    tally->load();
    return tally;
}

std::unique_ptr<UsageTally> UsageTally::memory()
{
    return memory(UsageTallyFile{}, Options{});
}

std::unique_ptr<UsageTally> UsageTally::memory(UsageTallyFile file, Options options)
{
    options = completed(std::move(options));
    options.log = [](const QString&) {};
    std::unique_ptr<UsageTally> tally(new UsageTally(QString(), std::move(options)));
    tally->m_file = std::move(file);
    return tally;
}

UsageTally::UsageTally(QString path, Options options)
    : m_path(std::move(path))
    , m_options(std::move(options))
    , m_outcomes(std::make_shared<WriteOutcomes>())
{
    if (!m_path.isEmpty())
        m_queue = std::make_unique<SerialQueue>(u"TalvenoraQuive.usage-tally"_s);
}

UsageTally::~UsageTally() = default;

void UsageTally::load()
{
    const UsageTallyFileSystem::ReadResult read = m_options.fileSystem.read(m_path);
    const auto readOnly = [&](const QString& reason) {
        m_options.log(u"Usage tally: store outcome=read-only-"_s + reason);
        m_loadStatus = {Status::Kind::readOnly, reason};
    };
    switch (read.kind) {
    case UsageTallyFileSystem::ReadResult::Kind::failed:
        readOnly(u"unreadable"_s);
        break;
    case UsageTallyFileSystem::ReadResult::Kind::tooLarge:
        readOnly(u"too-large"_s);
        break;
    case UsageTallyFileSystem::ReadResult::Kind::missing:
        m_options.log(u"Usage tally: store outcome=empty"_s);
        break;
    case UsageTallyFileSystem::ReadResult::Kind::data: {
        std::optional<UsageTallyFile> decoded = UsageTallyFile::decode(read.bytes);
        if (decoded && decoded->isValid()) {
            m_options.log(u"Usage tally: store outcome=loaded"_s);
            m_file = std::move(*decoded);
        } else if (moveAside()) {
            m_options.log(u"Usage tally: store outcome=recovered-malformed"_s);
            m_loadStatus = {Status::Kind::recovered, {}};
        } else {
            readOnly(u"recovery-failed"_s);
        }
        break;
    }
    }
    m_status = m_loadStatus;
}

bool UsageTally::moveAside()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString stamp = m_options.stamp();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = malformedPrefix + stamp + u'-' + m_options.suffix() + u".json"_s;
        if (m_options.fileSystem.renameExclusive(m_path, folder + u'/' + name))
            return true;
    }
    return false;
}

QString UsageTally::today() const
{
    return UsageDayKeys::dayKey(m_options.now(), m_options.timeZone());
}

QDateTime UsageTally::nowInWholeSeconds() const
{
    const QDateTime now = m_options.now();
    if (!now.isValid())
        return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
}

std::optional<qsizetype> UsageTally::openSpan() const
{
    for (qsizetype i = m_file.coverage.size() - 1; i >= 0; --i) {
        if (!m_file.coverage.at(i).to)
            return i;
    }
    return std::nullopt;
}

bool UsageTally::isCounting() const
{
    return openSpan().has_value() && !m_loadStatus.isReadOnly();
}

void UsageTally::record(const Delta& delta)
{
    if (m_loadStatus.isReadOnly() || !openSpan() || !UsageDayKeys::isDayKey(delta.day))
        return;
    const auto existing = m_file.days.constFind(delta.day);
    const std::optional<UsageDay> added
        = adding(delta, existing == m_file.days.cend() ? std::nullopt : std::optional(*existing));
    if (!added)
        return;
    UsageTallyFile next = m_file;
    next.days.insert(delta.day, *added);
    setFile(std::move(next));
    save();
}

void UsageTally::setEnabled(bool enabled)
{
    if (m_loadStatus.isReadOnly())
        return;
    const QString day = today();
    const std::optional<qsizetype> open = openSpan();
    UsageTallyFile next = m_file;
    if (enabled) {
        if (open)
            return;
        UsageCoverage* last = next.coverage.isEmpty() ? nullptr : &next.coverage.last();
        if (last && last->source == UsageCoverage::Source::tally && last->to && *last->to >= day) {
            last->to.reset();
        } else {
            const QString from = last && last->to && *last->to > day ? *last->to : day;
            next.coverage.append({from, std::nullopt, UsageCoverage::Source::tally});
        }
    } else {
        if (!open)
            return;
        UsageCoverage& span = next.coverage[*open];
        span.to = span.from > day ? span.from : day;
    }
    setFile(std::move(next));
    save();
}

void UsageTally::clear()
{
    if (m_loadStatus.isReadOnly())
        return;
    UsageTallyFile next = m_file;
    const bool counting = openSpan().has_value();
    next.days.clear();
    next.coverage.clear();
    if (counting)
        next.coverage.append({today(), std::nullopt, UsageCoverage::Source::tally});
    if (!next.backfill)
        next.backfill = UsageBackfill{UsageBackfill::State::done, nowInWholeSeconds(), 0};
    else
        next.backfill->state = UsageBackfill::State::done;
    setFile(std::move(next));
    save();
}

void UsageTally::openTallyRange(const QString& day)
{
    if (openSpan())
        return;
    const UsageCoverage* last = m_file.coverage.isEmpty() ? nullptr : &m_file.coverage.last();
    const QString from = last && last->to && *last->to > day ? *last->to : day;
    m_file.coverage.append({from, std::nullopt, UsageCoverage::Source::tally});
}

void UsageTally::setFile(UsageTallyFile file)
{
    m_file = std::move(file);
    emit fileChanged();
}

void UsageTally::save()
{
    if (m_path.isEmpty())
        return;
    const quint64 sequence = ++m_writeSequence;
    std::optional<QByteArray> bytes = m_file.encode();
    if (!bytes) {
        m_outcomes->set(sequence, false);
        applyLatestOutcome();
        return;
    }
    // Each write carries the whole document as it is now, so a save queued
    // before a clear can never bring cleared days back, and one that a newer
    // save follows has nothing to add: it is skipped.
    m_outcomes->newestRequested = sequence;
    m_queue->async([bytes = std::move(*bytes), path = m_path, write = m_options.fileSystem.write, log = m_options.log,
                    outcomes = m_outcomes, sequence, lifetime = m_lifetime.watch(), self = this] {
        if (sequence != outcomes->newestRequested.load())
            return;
        const bool ok = write(bytes, path);
        if (!ok)
            log(u"Usage tally: write outcome=failed"_s);
        outcomes->set(sequence, ok);
        MainQueue::async([lifetime, self] {
            if (lifetime.alive())
                self->applyLatestOutcome();
        });
    });
}

void UsageTally::applyLatestOutcome()
{
    const std::optional<WriteOutcomes::Outcome> latest = m_outcomes->get();
    if (!latest || latest->sequence <= m_appliedSequence)
        return;
    m_appliedSequence = latest->sequence;
    const Status next = (m_loadStatus.isReadOnly() || latest->ok) ? m_loadStatus : Status{Status::Kind::memoryOnly, {}};
    if (next == m_status)
        return;
    m_status = next;
    emit statusChanged();
}

void UsageTally::flush()
{
    if (!m_queue)
        return;
    m_queue->sync([] {});
    if (MainQueue::isCurrent())
        applyLatestOutcome();
}
