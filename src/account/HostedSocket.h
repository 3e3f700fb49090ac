#pragma once
// The web socket of the realtime transcription session on the included
// hosted service: a BearerTokenSocket whose token is the installation's
// (HostedAccess, fetched on the engine's queue). A token refused at the
// handshake (HTTP 401) is forgotten before the close is reported, so the
// next connection registers afresh; the reported error still carries the
// 401 for the engine's recovery.
#include "account/BearerTokenSocket.h"

class HostedAccess;

class HostedSocket final : public BearerTokenSocket {
public:
    // `access` null: HostedAccess::shared(); `clock` null: the live clock.
    HostedSocket(SerialQueue& queue, QUrl url, QString base, HostedAccess* access = nullptr, Clock* clock = nullptr);

    static QString disconnectedMessage();
};
