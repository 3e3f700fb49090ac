#pragma once
// The realtime transcription socket of the maker's account: a
// BearerTokenSocket whose token is a short-lived transcription credential
// from the account session, fetched on the main thread where the session
// lives. An orderly close of the peer reads as "Talvenora transcription
// disconnected.".
#include "account/BearerTokenSocket.h"

class TalvenoraSession;

class TalvenoraSocket final : public BearerTokenSocket {
public:
    // `session` null: TalvenoraSession::shared(); `clock` null: the live clock.
    TalvenoraSocket(SerialQueue& queue, QUrl url, TalvenoraSession* session = nullptr, Clock* clock = nullptr);
};
