#pragma once
// The last paste submitted into each clipboard and how long it needs to
// settle, so that a paste never replaces the clipboard while an earlier one
// (or the user's own replayed paste) may still be reading it.
#include <QHash>
#include <QMutex>
#include <QString>
#include <chrono>

class PasteSettle {
public:
    struct Submission {
        std::chrono::nanoseconds postedAt{};
        std::chrono::nanoseconds settle{};
        bool userPaste = false;
    };

    static PasteSettle& shared();
    static void resetForTests();

    void noteSubmitted(const QString& pasteboard, std::chrono::nanoseconds settle, std::chrono::nanoseconds now,
                       bool userPaste);
    std::chrono::nanoseconds remaining(const QString& pasteboard, std::chrono::nanoseconds now);
    bool userPastePending(const QString& pasteboard, std::chrono::nanoseconds now);

private:
    QMutex m_lock;
    QHash<QString, Submission> m_submissions;
};
