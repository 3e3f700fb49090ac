#include "onboarding/OnboardingPracticeEvidence.h"

void OnboardingPracticeEvidence::begin(bool focused, int insertionCount, const QString& text,
                                       int earlierDictationsFinishing)
{
    m_beganInField = focused && earlierDictationsFinishing == 0;
    m_insertionBaseline = insertionCount;
    m_beforeRecording = text;
}

bool OnboardingPracticeEvidence::succeeded(int insertionCount, const std::optional<QString>& inserted,
                                           const QString& fieldText) const
{
    if (!m_beganInField || insertionCount <= m_insertionBaseline)
        return false;
    if (fieldText == m_beforeRecording || !inserted)
        return false;
    const QString trimmed = inserted->trimmed();
    return !trimmed.isEmpty() && fieldText.contains(trimmed);
}
