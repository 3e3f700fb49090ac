#include "trigger/FnMeetingGesture.h"

void FnMeetingGesture::begin(Clock::Duration at)
{
    m_step = {Step::Kind::firstDown, at};
}

void FnMeetingGesture::reset()
{
    m_step = {};
}

bool FnMeetingGesture::secondDown(Clock::Duration at)
{
    if (m_step.kind != Step::Kind::firstUp || at < m_step.at || at - m_step.at > secondInterval)
        return false;
    m_step = {Step::Kind::secondDown, at};
    return true;
}

bool FnMeetingGesture::thirdDown(Clock::Duration at)
{
    if (m_step.kind != Step::Kind::secondUp || at < m_step.at || at - m_step.at > thirdInterval)
        return false;
    m_step = {Step::Kind::thirdDown, at};
    return true;
}

FnMeetingGesture::Step FnMeetingGesture::release(Clock::Duration at, Clock::Duration holdThreshold)
{
    using Kind = Step::Kind;
    const bool shortPress = at >= m_step.at && holdThreshold > at - m_step.at;
    switch (m_step.kind) {
    case Kind::firstDown:
        m_step = shortPress ? Step{Kind::firstUp, at} : Step{};
        break;
    case Kind::secondDown:
        m_step = shortPress ? Step{Kind::secondUp, at} : Step{};
        break;
    case Kind::thirdDown:
        if (!shortPress)
            m_step = {};
        break;
    default:
        m_step = {};
    }
    return m_step;
}
