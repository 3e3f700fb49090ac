#pragma once
// Whether a practice dictation really landed in the walkthrough's practice
// field: the baseline taken when the recording started, and the rule that
// compares it with what the controller later reports. Typing by hand never
// counts, because the controller's insertion count does not move.
#include <QString>
#include <optional>

class OnboardingPracticeEvidence {
public:
    bool beganInField() const { return m_beganInField; }
    int insertionBaseline() const { return m_insertionBaseline; }
    const QString& beforeRecording() const { return m_beforeRecording; }

    // A recording started. It counts only when the field had the focus and
    // no earlier dictation was still finishing (its text could land here).
    void begin(bool focused, int insertionCount, const QString& text, int earlierDictationsFinishing);
    // A new insertion was delivered since, the field changed, and the
    // inserted text (trimmed) is found in it.
    bool succeeded(int insertionCount, const std::optional<QString>& inserted, const QString& fieldText) const;

    bool operator==(const OnboardingPracticeEvidence&) const = default;

private:
    bool m_beganInField = false;
    int m_insertionBaseline = 0;
    QString m_beforeRecording;
};
