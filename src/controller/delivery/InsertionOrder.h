#pragma once
// Which dictation was typed last into each application, and the rules that
// keep dictations into one application in the order they were spoken. A
// dictation is overtaken once a later one has been typed into its process;
// earlier dictations still finishing are waited for unless overtaken.
#include <QHash>
#include <optional>
#include <vector>

class InsertionOrder {
public:
    // An earlier dictation as the turn wait sees it.
    struct Earlier {
        int sequence = 0;
        std::optional<qint32> processIdentifier;
        bool overtaken = false;
        bool recovering = false; // finishing while its transcript is recovered after release
    };

    // Keeps the larger of the stored and the given sequence.
    void noteInsertion(qint32 pid, int sequence);
    // The highest sequence typed into the process; 0 when none.
    int lastTyped(qint32 pid) const { return m_sequenceByPID.value(pid, 0); }
    // A later dictation was already typed into the same process.
    bool isOvertaken(int sequence, std::optional<qint32> pid) const;
    // The earlier dictations a dictation into `pid` waits for: every one not
    // overtaken, and an overtaken one only when it aims at the same process
    // and nothing later than it has been typed there.
    std::vector<Earlier> toWaitFor(const std::vector<Earlier>& unsettled, std::optional<qint32> pid) const;

private:
    QHash<qint32, int> m_sequenceByPID;
};
