#include "overlay/model/OverlayModel.h"

#include "overlay/waveform/WaveformFeed.h"
#include "product/SharedProduct.h"
#include "ui/tokens/Hub.h"

#include <cmath>

namespace {

QColor srgb(int red, int green, int blue)
{
    return QColor(red, green, blue);
}

// Writes `value` into `field` and publishes, always.
template <typename T>
void publish(OverlayModel* model, T& field, const T& value, void (OverlayModel::*signal)())
{
    field = value;
    emit model->changed();
    emit(model->*signal)();
}

}

int OverlayModel::barCount()
{
    return WaveformFeed::barCount();
}

double OverlayModel::barWidth()
{
    return SharedProduct::Metrics::overlayBarWidth;
}

QColor OverlayModel::blue()
{
    return srgb(0, 208, 175);
}

QColor OverlayModel::teal()
{
    return srgb(5, 93, 79);
}

QColor OverlayModel::card(bool dark)
{
    return Hub::shared(SharedProduct::overlayCard).resolve(dark ? Appearance::dark : Appearance::light);
}

OverlayModel::OverlayModel(Clock* clock, QObject* parent)
    : OverlayModel(std::make_shared<WaveformFeed>(clock), parent)
{
}

OverlayModel::OverlayModel(std::shared_ptr<WaveformFeed> feed, QObject* parent)
    : QObject(parent)
    , m_accent(blue())
    , m_waveform(std::move(feed))
{
}

OverlayModel::~OverlayModel() = default;

std::unique_ptr<OverlayModel> OverlayModel::displaying(OverlayModel& source)
{
    std::unique_ptr<OverlayModel> copy(new OverlayModel(source.m_waveform, nullptr));
    QPointer<OverlayModel> weak(&source);
    // Each callback is read from the source when it is called, so the
    // controller may replace them after the copy was made.
    auto forward = [weak](std::function<void()> OverlayModel::*member) {
        return [weak, member] {
            if (weak && (weak.data()->*member))
                (weak.data()->*member)();
        };
    };
    copy->onPickLanguage = forward(&OverlayModel::onPickLanguage);
    copy->onTap = forward(&OverlayModel::onTap);
    copy->onDismiss = forward(&OverlayModel::onDismiss);
    copy->onPrimaryAction = forward(&OverlayModel::onPrimaryAction);
    copy->onCopy = forward(&OverlayModel::onCopy);
    copy->onStop = forward(&OverlayModel::onStop);
    copy->onCancel = forward(&OverlayModel::onCancel);
    copy->onRetry = forward(&OverlayModel::onRetry);
    copy->onUndoLearned = forward(&OverlayModel::onUndoLearned);
    copy->onPickTarget = [weak](int number) {
        if (weak && weak->onPickTarget)
            weak->onPickTarget(number);
    };
    return copy;
}

void OverlayModel::setState(const OverlayState& value)
{
    publish(this, m_state, value, &OverlayModel::stateChanged);
}
void OverlayModel::setText(const QString& value)
{
    publish(this, m_text, value, &OverlayModel::textChanged);
}
void OverlayModel::setHandsFree(bool value)
{
    publish(this, m_handsFree, value, &OverlayModel::handsFreeChanged);
}
void OverlayModel::setShowPreview(bool value)
{
    publish(this, m_showPreview, value, &OverlayModel::showPreviewChanged);
}
void OverlayModel::setModeLabel(const QString& value)
{
    publish(this, m_modeLabel, value, &OverlayModel::modeLabelChanged);
}
void OverlayModel::setAccent(const QColor& value)
{
    publish(this, m_accent, value, &OverlayModel::accentChanged);
}
void OverlayModel::setShowHandle(bool value)
{
    publish(this, m_showHandle, value, &OverlayModel::showHandleChanged);
}
void OverlayModel::setHotkeyActive(bool value)
{
    publish(this, m_hotkeyActive, value, &OverlayModel::hotkeyActiveChanged);
}
void OverlayModel::setElapsedSeconds(double value)
{
    publish(this, m_elapsedSeconds, value, &OverlayModel::elapsedSecondsChanged);
}
void OverlayModel::setStatusDetail(const QString& value)
{
    publish(this, m_statusDetail, value, &OverlayModel::statusDetailChanged);
}
void OverlayModel::setResultWarning(const QString& value)
{
    publish(this, m_resultWarning, value, &OverlayModel::resultWarningChanged);
}
void OverlayModel::setCanRetry(bool value)
{
    publish(this, m_canRetry, value, &OverlayModel::canRetryChanged);
}
void OverlayModel::setSignInAction(bool value)
{
    publish(this, m_signInAction, value, &OverlayModel::signInActionChanged);
}
void OverlayModel::setAvailableScreenSize(const QSizeF& value)
{
    publish(this, m_availableScreenSize, value, &OverlayModel::availableScreenSizeChanged);
}
void OverlayModel::setCopied(bool value)
{
    publish(this, m_copied, value, &OverlayModel::copiedChanged);
}
void OverlayModel::setTranslating(bool value)
{
    publish(this, m_translating, value, &OverlayModel::translatingChanged);
}
void OverlayModel::setTargetLanguage(const QString& value)
{
    publish(this, m_targetLanguage, value, &OverlayModel::targetLanguageChanged);
}
void OverlayModel::setQuickTargets(const QList<TranslationLanguage>& value)
{
    publish(this, m_quickTargets, value, &OverlayModel::quickTargetsChanged);
}
void OverlayModel::setTargetCode(const QString& value)
{
    publish(this, m_targetCode, value, &OverlayModel::targetCodeChanged);
}

const QList<double>& OverlayModel::levels() const
{
    return m_waveform->levels();
}

bool OverlayModel::micLive() const
{
    return m_waveform->micLive();
}

void OverlayModel::pushLevel(float level)
{
    m_waveform->push(level);
}

void OverlayModel::startAnimating()
{
    m_waveform->start();
}

void OverlayModel::stopAnimating()
{
    m_waveform->stop();
}

bool OverlayModel::walk(const OverlayModel& source, bool write)
{
    bool wrote = false;
    // One step: compares, then writes through the setter or stops.
    auto step = [&](bool equal, auto&& apply) {
        if (equal)
            return false;
        if (!write)
            return true;
        apply();
        wrote = true;
        return false;
    };
    const QString sourceText = source.m_showPreview ? source.m_text : QString();
    const bool sameSize = m_availableScreenSize.width() == source.m_availableScreenSize.width()
        && m_availableScreenSize.height() == source.m_availableScreenSize.height();
    const bool sameCaret = learnedCaretRect.has_value() == source.learnedCaretRect.has_value()
        && (!learnedCaretRect || *learnedCaretRect == *source.learnedCaretRect);
    // clang-format off
    if (step(m_state == source.m_state, [&] { setState(source.m_state); })
        || step(m_text == sourceText, [&] { setText(sourceText); })
        || step(m_handsFree == source.m_handsFree, [&] { setHandsFree(source.m_handsFree); })
        || step(m_showPreview == source.m_showPreview, [&] { setShowPreview(source.m_showPreview); })
        || step(m_modeLabel == source.m_modeLabel, [&] { setModeLabel(source.m_modeLabel); })
        || step(m_accent == source.m_accent, [&] { setAccent(source.m_accent); })
        || step(m_showHandle == source.m_showHandle, [&] { setShowHandle(source.m_showHandle); })
        || step(m_hotkeyActive == source.m_hotkeyActive, [&] { setHotkeyActive(source.m_hotkeyActive); })
        || step(elapsedLabel(m_elapsedSeconds) == elapsedLabel(source.m_elapsedSeconds),
                [&] { setElapsedSeconds(source.m_elapsedSeconds); })
        || step(m_statusDetail == source.m_statusDetail, [&] { setStatusDetail(source.m_statusDetail); })
        || step(m_resultWarning == source.m_resultWarning, [&] { setResultWarning(source.m_resultWarning); })
        || step(m_canRetry == source.m_canRetry, [&] { setCanRetry(source.m_canRetry); })
        || step(m_signInAction == source.m_signInAction, [&] { setSignInAction(source.m_signInAction); })
        || step(sameSize, [&] { setAvailableScreenSize(source.m_availableScreenSize); })
        || step(m_copied == source.m_copied, [&] { setCopied(source.m_copied); })
        || step(m_translating == source.m_translating, [&] { setTranslating(source.m_translating); })
        || step(m_targetLanguage == source.m_targetLanguage, [&] { setTargetLanguage(source.m_targetLanguage); })
        || step(m_quickTargets == source.m_quickTargets, [&] { setQuickTargets(source.m_quickTargets); })
        || step(m_targetCode == source.m_targetCode, [&] { setTargetCode(source.m_targetCode); })
        || step(sameCaret, [&] { learnedCaretRect = source.learnedCaretRect; }))
        return true;
    // clang-format on
    return wrote;
}

bool OverlayModel::adopt(const OverlayModel& source)
{
    return walk(source, true);
}

bool OverlayModel::differs(const OverlayModel& source) const
{
    // Without `write` the walk only reads.
    return const_cast<OverlayModel*>(this)->walk(source, false);
}

bool OverlayModel::predictsMorph(const OverlayModel& source) const
{
    if (!(m_state == source.m_state)) {
        const auto kind = m_state.kind();
        const bool sameCard = kind == source.m_state.kind()
            && (kind == OverlayState::Kind::error || kind == OverlayState::Kind::result);
        return !sameCard;
    }
    if (m_state.isCard())
        return false;
    return m_statusDetail != source.m_statusDetail || m_showPreview != source.m_showPreview
        || m_translating != source.m_translating || m_targetLanguage != source.m_targetLanguage
        || m_quickTargets != source.m_quickTargets || m_targetCode != source.m_targetCode
        || m_showHandle != source.m_showHandle
        || elapsedLabel(m_elapsedSeconds).size() != elapsedLabel(source.m_elapsedSeconds).size();
}

QString OverlayModel::elapsedLabel(double seconds)
{
    qint64 whole = 0;
    if (std::isfinite(seconds) && std::trunc(seconds) >= 0)
        whole = qint64(std::trunc(std::min(seconds, 360000000.0)));
    if (whole < 3600)
        return QString::asprintf("%02lld:%02lld", whole / 60, whole % 60);
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
}

QString OverlayModel::learnedNoticeAccessibilityLabel(const QString& term)
{
    return QStringLiteral("Added ") + term + QStringLiteral(" to dictionary");
}
