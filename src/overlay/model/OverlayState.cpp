#include "overlay/model/OverlayState.h"

namespace {
bool sameText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}
}

bool OverlayState::operator==(const OverlayState& other) const
{
    return m_kind == other.m_kind && sameText(m_text, other.m_text) && sameText(m_message, other.m_message);
}
