#pragma once
// What the meeting transcription needs of the account: the relay address and
// ticket of one meeting speaker stream, accepted only in the one exact form
// the maker's relay uses, so a reply of the account service can never point
// the meeting audio anywhere else.
#include <QString>
#include <QUrl>
#include <optional>

namespace MeetingSpeakerStreaming {

inline const QString relayHost = QStringLiteral("meeting-relay.talvenora.com");
inline const QString developmentRelayHost = QStringLiteral("meeting-relay.dev.talvenora.com");
inline constexpr int ticketLength = 43;

struct RelaySession {
    QUrl url;
    QString ticket;

    // None unless `endpoint` is "wss://" + the relay host (the development
    // relay when `development`) + "/v1/meeting" (percent-encoded forms
    // included) with no user, password, port, query or fragment, and the
    // ticket is 43 characters of the meeting code's alphabet (A-Z, a-z, 0-9,
    // "-", "_").
    static std::optional<RelaySession> make(const QString& endpoint, const QString& ticket, bool development);
};

// The meeting code's character check: only A-Z, a-z, 0-9, "-" and "_".
bool isMeetingCode(const QString& text);

}
