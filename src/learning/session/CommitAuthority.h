#pragma once
// The token a session attaches to each commit or revert it asks the learned
// term store for; the store checks it back with the session that issued it.
#include <QUuid>

struct CommitAuthority {
    QUuid sessionID;
    quint64 epoch = 0;
    quint64 decidedAtMs = 0;

    friend bool operator==(const CommitAuthority&, const CommitAuthority&) = default;
};
