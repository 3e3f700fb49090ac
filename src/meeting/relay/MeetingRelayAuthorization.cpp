#include "meeting/relay/MeetingRelayAuthorization.h"

#include "account/TalvenoraSession.h"

#include "core/async/Continuation.h"
#include "core/error/CancellationError.h"
#include "core/queue/MainQueue.h"

namespace MeetingRelayAuthorization {

namespace {

using MeetingSpeakerStreaming::RelaySession;
using Authorize = MeetingSpeakerStreaming::Stream::Authorize;

QCoro::Task<void> runOnMain(Authorize call, CancellationToken token, Continuation<RelaySession>::Resumer resumer)
{
    try {
        auto task = call(token);
        resumer.resume(co_await task);
    } catch (...) {
        resumer.fail(std::current_exception());
    }
}

QCoro::Task<RelaySession> hop(Authorize call, CancellationToken token)
{
    Continuation<RelaySession> done;
    auto resumer = done.resumer();
    // The waiter ends at once when the stream gives up, whatever the main
    // thread's call is doing.
    const auto registration = token.onCancel([resumer] { resumer.fail(std::make_exception_ptr(CancellationError())); });
    MainQueue::async([call = std::move(call), token, resumer] { auto task = runOnMain(call, token, resumer); });
    co_return co_await done;
}

}

Authorize onMainThread(Authorize mainThreadCall)
{
    return [mainThreadCall = std::move(mainThreadCall)](CancellationToken token) { return hop(mainThreadCall, token); };
}

Authorize forAccount(const QString& email)
{
    return onMainThread(
        [email](CancellationToken token) { return TalvenoraSession::shared().meetingSpeakerSession(email, token); });
}

}
