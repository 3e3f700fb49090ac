#pragma once
// Stores for tests: work and publishing run at once on the calling thread,
// on a real temporary folder through the live file system or on files kept
// in memory whose faults a test switches on.
#include "learning/store/LearnedTermStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImmediateExecutor final : public LearnedStoreExecutor {
public:
    void run(std::function<void()> work) override { work(); }
};

struct MemoryFiles {
    QHash<QString, QByteArray> files;
    int readError = 0; // errno a read fails with, 0 for none
    bool writeFails = false;
    bool renameFails = false;
    int writes = 0;

    LearnedStoreFileSystem fileSystem(bool staged = true)
    {
        LearnedStoreFileSystem system;
        system.read = [this](const QString& path) {
            if (readError)
                return LearnedStoreFileSystem::ReadResult::ofFailure(readError);
            if (!files.contains(path))
                return LearnedStoreFileSystem::ReadResult::ofMissing();
            return LearnedStoreFileSystem::ReadResult::ofData(files.value(path));
        };
        system.write = [this](const QByteArray& bytes, const QString& path) {
            if (writeFails)
                return false;
            ++writes;
            files.insert(path, bytes);
            return true;
        };
        system.renameExclusive = [this](const QString& source, const QString& target) {
            if (renameFails || files.contains(target) || !files.contains(source))
                return false;
            files.insert(target, files.take(source));
            return true;
        };
        if (staged) {
            system.stagedWrite
                = [this](const QByteArray& bytes, const QString& path, const LearnedStoreFileSystem::Gate& gate) {
                      if (writeFails)
                          return LearnedStoreFileSystem::StagedWriteResult::failed;
                      if (gate && !gate())
                          return LearnedStoreFileSystem::StagedWriteResult::refused;
                      ++writes;
                      files.insert(path, bytes);
                      return LearnedStoreFileSystem::StagedWriteResult::written;
                  };
        }
        return system;
    }
};

struct StoreHarness {
    QTemporaryDir folder;
    QStringList lines;
    QString day = QStringLiteral("2026-10-11");

    QString path() const { return folder.path() + QStringLiteral("/Learned/learned-terms.json"); }

    LearnedTermStore::Options options(std::optional<LearnedStoreFileSystem> fileSystem = std::nullopt)
    {
        LearnedTermStore::Options options;
        if (fileSystem)
            options.fileSystem = *fileSystem;
        options.executor = std::make_shared<ImmediateExecutor>();
        options.publishOnMain = [](std::function<void()> work) { work(); };
        options.today = [this] { return day; };
        options.stamp = [] { return QStringLiteral("20261011T120000Z"); };
        options.log = [this](const QString& line) { lines.append(line); };
        return options;
    }

    std::shared_ptr<LearnedTermStore> make(std::optional<LearnedStoreFileSystem> fileSystem = std::nullopt)
    {
        auto store = LearnedTermStore::make(path(), options(std::move(fileSystem)));
        EXPECT_TRUE(store);
        return store;
    }
};

// The outcome of an operation run by an immediate executor.
template <typename Outcome, typename Operation>
Outcome outcomeOf(Operation operation)
{
    std::optional<Outcome> outcome;
    operation([&outcome](Outcome value) { outcome = value; });
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(Outcome{});
}

inline LearnedTermStore::CommitContext openContext(QSet<QString> manual = {})
{
    LearnedTermStore::CommitContext context;
    context.authorityValid = [] { return true; };
    context.enabled = [] { return true; };
    context.manualKeys = [manual] { return manual; };
    return context;
}
