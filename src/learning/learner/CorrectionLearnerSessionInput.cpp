// The key-evidence learner's input: every event the user makes is counted
// against the system counters and kept as evidence for the next edit.
#include "learning/learner/CorrectionLearnerSession.h"

#include "platform/KeyPositions.h"

using namespace Qt::Literals::StringLiterals;

namespace {
bool exceedsAny(const LearnerCounters& a, const LearnerCounters& b)
{
    return a.keyDown > b.keyDown || a.flagsChanged > b.flagsChanged || a.mouseDown > b.mouseDown;
}

bool equalCounted(const LearnerCounters& a, const LearnerCounters& b)
{
    return a.keyDown == b.keyDown && a.flagsChanged == b.flagsChanged && a.mouseDown == b.mouseDown;
}

bool atLeastCounted(const LearnerCounters& a, const LearnerCounters& b)
{
    return a.keyDown >= b.keyDown && a.flagsChanged >= b.flagsChanged && a.mouseDown >= b.mouseDown;
}
}

bool CorrectionLearnerSession::isSubmitKey(quint16 keyCode)
{
    return keyCode == KeyPositions::returnKey || keyCode == KeyPositions::keypadEnter;
}

bool CorrectionLearnerSession::isDeletionKey(quint16 keyCode)
{
    return keyCode == KeyPositions::deleteBackward || keyCode == KeyPositions::deleteForward;
}

bool CorrectionLearnerSession::isNavigationKey(quint16 keyCode)
{
    switch (keyCode) {
    case KeyPositions::home:
    case 116: // Page Up
    case KeyPositions::end:
    case 121: // Page Down
    case KeyPositions::leftArrow:
    case KeyPositions::rightArrow:
    case KeyPositions::downArrow:
    case KeyPositions::upArrow:
        return true;
    default:
        return false;
    }
}

bool CorrectionLearnerSession::isCharacterKey(quint16 keyCode)
{
    // Letters, digits, punctuation, space and the keypad's characters; not
    // Return, Tab, Delete, Escape, keypad Clear or keypad Enter.
    if (keyCode <= 35 || (keyCode >= 37 && keyCode <= 47) || keyCode == 49 || keyCode == 50)
        return true;
    switch (keyCode) {
    case 65:
    case 67:
    case 69:
    case 75:
    case 78:
        return true;
    default:
        return (keyCode >= 81 && keyCode <= 89) || (keyCode >= 91 && keyCode <= 95);
    }
}

bool CorrectionLearnerSession::isChord(bool character, LearnerModifiers modifiers)
{
    if (modifiers.intersects(LearnerModifiers::command | LearnerModifiers::control))
        return true;
    return character ? modifiers.contains(LearnerModifiers::function) : modifiers.contains(LearnerModifiers::option);
}

CorrectionLearnerSession::InputKind CorrectionLearnerSession::inputKind(quint16 keyCode, LearnerModifiers modifiers)
{
    if (isNavigationKey(keyCode))
        return InputKind::navigation;
    if (isDeletionKey(keyCode))
        return InputKind::deletion;
    const bool character = isCharacterKey(keyCode);
    if (isChord(character, modifiers))
        return InputKind::chord;
    return character ? InputKind::character : InputKind::other;
}

void CorrectionLearnerSession::InputKinds::add(InputKind kind)
{
    switch (kind) {
    case InputKind::navigation:
        ++navigation;
        break;
    case InputKind::deletion:
        ++deletion;
        break;
    case InputKind::chord:
        ++chord;
        break;
    case InputKind::character:
        ++character;
        break;
    case InputKind::other:
        ++other;
        break;
    case InputKind::click:
        ++click;
        break;
    }
}

void CorrectionLearnerSession::receiveInput(const LearnerInputEvent& event)
{
    using Kind = LearnerInputEvent::Kind;
    // Our own paste keystroke is not the user's.
    if (event.synthetic)
        return;
    if (event.kind == Kind::mouseDragged)
        return cancel(u"drag"_s);
    if (event.kind == Kind::keyDown && isSubmitKey(event.keyCode))
        return cancel(u"submit"_s);

    const quint64 now = m_deps.clock->nowMs();
    const quint64 up = m_deps.clock->uptimeMs();
    const quint64 age = std::min(up > event.uptimeMs ? up - event.uptimeMs : 0, eventAgeCapMs);
    const quint64 atMs = age < now ? now - age : 0;
    const bool repeat = event.kind == Kind::keyDown && event.isRepeat;
    const LearnerCounters repeatHid = repeat ? m_deps.events->hidCounters() : LearnerCounters{};

    bool counted = false;
    bool live = false;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase == Phase::ended)
            return;
        const auto deficitSees = [&](quint32 LearnerCounters::* counter) {
            if (m_deficit && m_deficit->atUptime >= event.uptimeMs)
                ++(m_deficit->seen.*counter);
        };
        const auto commonKeySteps = [&] {
            if (isDeletionKey(event.keyCode))
                ++m_keysSinceChange.deletion;
            else
                ++m_keysSinceChange.other;
            noteKeyEvidenceLocked(event, atMs);
            noteKindLocked(inputKind(event.keyCode, event.modifiers), atMs);
        };
        switch (event.kind) {
        case Kind::keyDown:
            if (repeat) {
                if (m_heldKey != event.keyCode) {
                    lock.unlock();
                    return cancelIfLive(u"unclassified-input"_s);
                }
                m_repeatAccepted = true;
                // A release the session has not counted yet: the repeat must
                // not turn out to follow it.
                if (m_classified.keyUp < (repeatHid - m_countersAtArm).keyUp) {
                    quint64& latest = m_provisionalRepeats[event.keyCode];
                    latest = std::max(latest, up);
                }
            } else {
                ++m_classified.keyDown;
                m_heldKey = event.keyCode;
                deficitSees(&LearnerCounters::keyDown);
                counted = true;
            }
            commonKeySteps();
            break;
        case Kind::keyUp: {
            const auto provisional = m_provisionalRepeats.find(event.keyCode);
            if (provisional != m_provisionalRepeats.end() && provisional->second >= event.uptimeMs) {
                lock.unlock();
                return cancel(u"unclassified-input"_s);
            }
            if (m_heldKey == event.keyCode)
                m_heldKey.reset();
            // Releases of keys pressed before arming are never credited.
            if ((m_phase == Phase::armed || m_phase == Phase::committed)
                && m_releaseCreditAfterUptime < event.uptimeMs)
                ++m_classified.keyUp;
            break;
        }
        case Kind::flagsChanged:
            ++m_classified.flagsChanged;
            ++m_keysSinceChange.flags;
            deficitSees(&LearnerCounters::flagsChanged);
            counted = true;
            break;
        case Kind::mouseDown:
            ++m_classified.mouseDown;
            deficitSees(&LearnerCounters::mouseDown);
            noteKindLocked(InputKind::click, atMs);
            counted = true;
            break;
        case Kind::mouseUp:
        case Kind::mouseDragged:
            break;
        }
        m_lastInputMs = std::max(m_lastInputMs.value_or(0), atMs);
        m_lastActivityMs = std::max(m_lastActivityMs.value_or(0), atMs);
        live = m_phase == Phase::armed || m_phase == Phase::committed;
    }

    if (counted) {
        const LearnerCounters hid = m_deps.events->hidCounters();
        const quint64 uptime = m_deps.clock->uptimeMs();
        bool refuse = false;
        {
            QMutexLocker lock(&m_lock);
            if (!m_cancelled && m_phase != Phase::ended)
                refuse = overCountedLocked(hid) || foreignBalanceLocked(hid, uptime);
        }
        if (refuse)
            return cancel(u"unclassified-input"_s);
    }
    if (!live)
        return;
    scheduleDebounce(std::nullopt);
    for (const quint64 delay : inputPollDelaysMs)
        scheduleTimer(now + delay, [](CorrectionLearnerSession& s) { s.pollStep(); });
}

void CorrectionLearnerSession::noteKeyEvidenceLocked(const LearnerInputEvent& event, quint64 atMs)
{
    const bool character = isCharacterKey(event.keyCode);
    const LearnerModifiers mods = event.modifiers;
    const auto chord = [this] {
        ++m_keyEvidence.chords;
        m_keyEvidence.characters.clear();
    };
    const auto typed = [this, atMs] {
        if (int(m_keyEvidence.characters.size()) >= characterTimesLimit)
            m_keyEvidence.characters.pop_front();
        m_keyEvidence.characters.push_back(atMs);
    };
    if (mods.intersects(LearnerModifiers::command | LearnerModifiers::control))
        return chord();
    const bool function = mods.contains(LearnerModifiers::function);
    if (mods.contains(LearnerModifiers::option))
        return character && !function ? typed() : chord();
    if (character)
        return function ? chord() : typed();
    if (isDeletionKey(event.keyCode))
        return;
    // Arrows, Tab, Escape and the like: what was typed before is no
    // evidence for what comes after.
    m_keyEvidence.characters.clear();
}

void CorrectionLearnerSession::noteKindLocked(InputKind kind, quint64 atMs)
{
    m_kindsSincePoll.add(kind);
    if (int(m_kindsSinceChange.size()) >= kindsSinceChangeLimit)
        m_kindsSinceChange.pop_front();
    m_kindsSinceChange.emplace_back(kind, atMs);
}

bool CorrectionLearnerSession::overCountedLocked(const LearnerCounters& hid) const
{
    return exceedsAny(m_classified, hid - m_countersAtArm);
}

bool CorrectionLearnerSession::foreignBalanceLocked(const LearnerCounters& hid, quint64 atUptime)
{
    // The totals can catch up in two ways: the hardware's events arrive
    // late, or events it never produced stand in for ones we never see. A
    // deficit tells the two apart.
    const LearnerCounters d = hid - m_countersAtArm;
    if (m_deficit) {
        if (atLeastCounted(m_deficit->seen, m_deficit->need))
            m_deficit.reset();
        else if (equalCounted(m_classified, d))
            return true;
    }
    if (m_deficit)
        return false;
    if (atLeastCounted(m_classified, d))
        return false;
    m_deficit = Deficit{atUptime, d, m_classified};
    return false;
}

bool CorrectionLearnerSession::decisionClassifiedLocked(const LearnerCounters& hid) const
{
    const LearnerCounters d = hid - m_countersAtArm;
    return equalCounted(m_classified, d) && (!m_repeatAccepted || m_classified.keyUp >= d.keyUp);
}
