#pragma once
// What the durable session knows about one section of a recording: the
// provider serving it, the saved audio being fed to that provider, the texts
// it has shown, why it failed, and how it was replaced or replayed. Keyed by
// the section's number; a section without an entry has none of these.
#include "stt/STTSession.h"

#include "core/time/Clock.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct DurableSection {
    struct Failure {
        std::exception_ptr error;
        // A provider's own failure, as opposed to a local one (the disk, no session).
        bool provider = false;
    };

    // Saved audio on its way to a provider that did not hear it live.
    struct Feed {
        enum class Kind { failover, replay, recovery };
        int index = 0;
        std::shared_ptr<STTSession> session;
        Kind kind = Kind::failover;
        int attempt = 1;
        qint64 from = 0;
        qint64 offset = 0;
        std::optional<qint64> end;
        // Runs once the feed has sent everything up to `end`.
        std::vector<std::function<void()>> afterAudio;
        Clock::Duration started{};
        bool connected = false;
    };

    std::shared_ptr<STTSession> provider;
    std::shared_ptr<Feed> feed;
    std::optional<QString> partial;
    std::optional<QString> stableText;
    // A speculative guess that follows the provider's committed pieces.
    std::optional<QString> suffix;
    std::optional<Failure> failure;
    int failovers = 0;
    // Where the live provider was soft-committed, as recording byte offsets.
    std::vector<qint64> softCommitOffsets;
    bool replayedAfterRelease = false;
    bool neverReplayAfterRelease = false;

    // Forgets the provider and what it had shown, once it answered or failed.
    void dropProvider()
    {
        feed.reset();
        provider.reset();
        partial.reset();
        stableText.reset();
    }
};
