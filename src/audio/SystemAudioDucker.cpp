#include "audio/SystemAudioDucker.h"

#include "core/log/Log.h"
#include "core/store/DefaultsStore.h"
#include "platform/OutputVolumeControl.h"

#include <QJsonObject>
#include <cmath>
#include <utility>

const QString SystemAudioDucker::savedKey = QStringLiteral("duckedOutputVolume");

namespace {

bool isVolume(double value)
{
    return std::isfinite(value) && value >= 0 && value <= 1;
}

std::optional<double> numberOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

bool unchanged(double a, double b)
{
    return std::fabs(a - b) <= SystemAudioDucker::unchangedTolerance;
}

}

SystemAudioDucker::SystemAudioDucker(std::shared_ptr<DefaultsStore> defaults, std::function<bool()> enabled)
    : SystemAudioDucker(nullptr, std::move(defaults), std::move(enabled))
{
}

SystemAudioDucker::SystemAudioDucker(std::shared_ptr<OutputVolumeControl> control,
                                     std::shared_ptr<DefaultsStore> defaults, std::function<bool()> enabled)
    : m_control(std::move(control))
    , m_defaults(std::move(defaults))
    , m_enabled(std::move(enabled))
{
}

void SystemAudioDucker::duck()
{
    if (m_ducked || !m_enabled())
        return;

    if (hasSavedKey()) {
        // An older lowering is pending (a crash, or a put-back that failed).
        // It is settled first; one that can never be settled is dropped, or
        // it would keep the volume from ever being lowered again. A device
        // that is merely unplugged may come back still lowered: its record
        // stays, and nothing else is lowered until it is put back, so two
        // lowerings never pile up.
        const std::optional<State> saved = savedState();
        if (!saved) {
            dropSaved(QStringLiteral("unreadable"));
        } else {
            switch (putBack(*saved)) {
            case PutBack::done:
                m_defaults->remove(savedKey);
                break;
            case PutBack::neverTouched:
                dropSaved(QStringLiteral("lowered level unknown and volume changed"));
                break;
            case PutBack::deviceGone:
            case PutBack::notDone:
                break;
            }
        }
        if (hasSavedKey())
            return;
    }

    const std::optional<QString> uid = control().defaultDeviceUID();
    if (!uid)
        return;
    const std::optional<float> current = control().volume(*uid);
    if (!current || !isVolume(*current) || *current <= 0.01f)
        return;
    if (!control().setVolume(duckedFraction * *current, *uid))
        return;
    m_ducked = State{*uid, *current, std::nullopt};
    save(*m_ducked);

    // The level the device reports, not the computed quarter, is what a
    // later restore compares against: devices round.
    const std::optional<float> lowered = control().volume(*uid);
    if (lowered && isVolume(*lowered)) {
        m_ducked->target = *lowered;
        save(*m_ducked);
    }
}

void SystemAudioDucker::restore()
{
    std::optional<State> state = std::exchange(m_ducked, std::nullopt);
    if (!state)
        state = savedState();
    if (!state)
        return;
    if (putBack(*state) == PutBack::done)
        m_defaults->remove(savedKey);
}

void SystemAudioDucker::recoverAfterUnexpectedExit()
{
    if (m_ducked)
        return;
    const std::optional<State> state = savedState();
    if (state && putBack(*state) == PutBack::done)
        m_defaults->remove(savedKey);
}

OutputVolumeControl& SystemAudioDucker::control() const
{
    return m_control ? *m_control : OutputVolumeControl::shared();
}

SystemAudioDucker::PutBack SystemAudioDucker::putBack(const State& state)
{
    const std::optional<float> current = control().volume(state.uid);
    if (!current || !std::isfinite(*current))
        return PutBack::deviceGone;
    if (unchanged(*current, state.original))
        return PutBack::done;
    // Without a read-back of the lowered level it cannot be told whether the
    // user changed the volume, so it is left alone.
    if (!state.target)
        return PutBack::neverTouched;
    // Somebody changed the volume while it was lowered: that choice stays.
    if (!unchanged(*current, *state.target))
        return PutBack::done;
    return control().setVolume(state.original, state.uid) ? PutBack::done : PutBack::notDone;
}

void SystemAudioDucker::save(const State& state)
{
    QJsonObject saved;
    saved.insert(QStringLiteral("uid"), state.uid);
    saved.insert(QStringLiteral("original"), double(state.original));
    if (state.target)
        saved.insert(QStringLiteral("target"), double(*state.target));
    m_defaults->set(savedKey, saved);
}

std::optional<SystemAudioDucker::State> SystemAudioDucker::savedState() const
{
    const std::optional<QJsonValue> value = m_defaults->object(savedKey);
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonObject saved = value->toObject();
    const QJsonValue uid = saved.value(QStringLiteral("uid"));
    const std::optional<double> original = numberOf(saved.value(QStringLiteral("original")));
    if (!uid.isString() || !original || !isVolume(*original))
        return std::nullopt;
    State state{uid.toString(), float(*original), std::nullopt};
    if (const std::optional<double> target = numberOf(saved.value(QStringLiteral("target")))) {
        if (!isVolume(*target))
            return std::nullopt;
        state.target = float(*target);
    }
    return state;
}

bool SystemAudioDucker::hasSavedKey() const
{
    return m_defaults->contains(savedKey);
}

void SystemAudioDucker::dropSaved(const QString& reason)
{
    m_defaults->remove(savedKey);
    Log::warn(QStringLiteral("Output ducking: dropped a saved volume record that cannot be restored (%1)").arg(reason));
}
