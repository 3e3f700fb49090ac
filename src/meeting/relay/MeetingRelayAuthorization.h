#pragma once
// The authorisation a meeting relay stream runs: the stream starts it on its
// own queue, while the account session that hands out relay sessions lives
// on the main thread. This runs the account's call there and hands the
// outcome back to the stream's queue; the stream giving up cancels the call.
#include "meeting/relay/MeetingSpeakerStream.h"

namespace MeetingRelayAuthorization {

// `mainThreadCall` runs on the main thread; the returned function may be
// awaited from any thread with an event loop and resumes there.
MeetingSpeakerStreaming::Stream::Authorize onMainThread(MeetingSpeakerStreaming::Stream::Authorize mainThreadCall);

// A relay session for the meeting authorised by `email`, from the shared
// account session.
MeetingSpeakerStreaming::Stream::Authorize forAccount(const QString& email);

}
