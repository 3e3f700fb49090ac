#pragma once
// The one rule for every asynchronous step of a dictation: it holds the job
// weakly, carries the generation the job had when the step began, and after
// each await (or when its callback fires) goes on only while the owner still
// exists, the job still exists with that generation, the step's cancellation
// has not been requested and, where the step names one, the job is still in
// the expected stage.
//
//     auto guard = controller.guardJob(job, token);
//     co_await something;
//     auto live = guard.job(DictationJob::Stage::processing);
//     if (!live)
//         co_return;
//
// guarded() wraps a callback in the same check. Main thread only.
#include "controller/DictationJob.h"
#include "core/async/CancellationToken.h"
#include "core/shared/LifetimeGuard.h"

#include <QUuid>
#include <memory>
#include <optional>

class JobGuard {
public:
    JobGuard() = default;
    JobGuard(LifetimeGuard::Watcher owner, const std::shared_ptr<DictationJob>& job, CancellationToken token = {})
        : m_owner(std::move(owner))
        , m_job(job)
        , m_generation(job ? job->generation : QUuid())
        , m_token(std::move(token))
    {
    }

    // The job while the step may go on; null once it must stop.
    std::shared_ptr<DictationJob> job() const
    {
        if (!m_owner.alive() || m_token.isCancelled())
            return nullptr;
        auto job = m_job.lock();
        if (!job || job->generation != m_generation)
            return nullptr;
        return job;
    }
    // The same, and only while the job is in `stage`.
    std::shared_ptr<DictationJob> job(DictationJob::Stage stage) const
    {
        auto live = job();
        return live && live->stage == stage ? live : nullptr;
    }
    bool holds() const { return job() != nullptr; }
    const QUuid& generation() const { return m_generation; }
    const CancellationToken& token() const { return m_token; }

    // `work(job, args...)` runs only while the guard holds.
    template <typename F>
    auto guarded(F work) const
    {
        return [guard = *this, work = std::move(work)](auto&&... args) {
            if (auto live = guard.job())
                work(*live, std::forward<decltype(args)>(args)...);
        };
    }

private:
    LifetimeGuard::Watcher m_owner;
    std::weak_ptr<DictationJob> m_job;
    QUuid m_generation;
    CancellationToken m_token;
};
