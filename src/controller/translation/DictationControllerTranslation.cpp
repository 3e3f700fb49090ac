// Translation mode of the dictation controller: turning the current
// recording into a translation, choosing its target (also while it records,
// through the favourites on the number keys and the overlay's chips), and
// what the saved recording remembers for a retry.
#include "controller/DictationController.h"

#include "core/log/Log.h"
#include "llm/LLMWarmup.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "product/TranslationLanguage.h"
#include "stt/DurableSTTSession.h"

#include <QCursor>
#include <QMenu>

using namespace Qt::StringLiterals;

void DictationController::startTranslation(std::optional<QString> target)
{
    if (m_phase != Phase::idle)
        return;
    if (target)
        setTranslationLanguage(*target);
    start(DictationMode::clean);
    // The start may be refused (no microphone, sign-in required...).
    if (m_phase != Phase::recording)
        return;
    setHandsFree(true);
    m_overlay->setHandsFree(true);
    enterTranslationMode(false);
}

void DictationController::enterTranslationMode(bool deferSideEffects)
{
    if (m_current->meetingTranscript)
        return;
    setTranslating(true);
    m_current->translating = true;
    // Early cleanup of the spoken text is of no use for a translation.
    m_current->stopEarlyCleanup();
    m_current->translationLanguage = m_settings->translationLanguage();
    if (!deferSideEffects)
        commitTranslationMode();
    m_translationTargets->showTranslating();
    setStatusLine(m_translationTargets->statusLine());
    Log::info(u"Translation mode (target "_s + m_settings->translationLanguage() + u")"_s);
}

void DictationController::commitTranslationMode()
{
    // The translation request at the end of the recording then finds a warm connection.
    if (!m_seams.cleanupClient && !m_useMockSTT)
        LLMWarmup::prewarm(*m_settings, m_clock);
    if (m_current->recording)
        m_current->recording->configureRecovery(::rawValue(m_current->mode), m_current->translationLanguage);
}

void DictationController::setTranslationLanguage(const QString& code)
{
    m_translationTargets->choose(code);
    if (!m_translating)
        return;
    m_current->translationLanguage = code;
    if (m_current->recording)
        m_current->recording->configureRecovery(::rawValue(m_current->mode), code);
    setStatusLine(m_translationTargets->statusLine());
}

int DictationController::translationSlotCount() const
{
    return m_translationTargets->slotCount(m_phase == Phase::recording && m_translating);
}

bool DictationController::selectTranslationFavorite(int n)
{
    const std::optional<QString> code = m_translationTargets->favorite(n, m_phase == Phase::recording && m_translating);
    if (!code)
        return false;
    setTranslationLanguage(*code);
    Log::info(u"Translation target switched to favorite %1 (%2)"_s.arg(n).arg(*code));
    return true;
}

void DictationController::installTranslationActions()
{
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    m_overlay->onPickTarget = [this, alive](int n) {
        if (alive.alive())
            selectTranslationFavorite(n);
    };
    // A menu of every target at the pointer; it does not block and deletes itself.
    m_overlay->onPickLanguage = [this, alive] {
        if (!alive.alive())
            return;
        auto* menu = new QMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const TranslationLanguage& language : TranslationLanguage::all()) {
            QAction* item = menu->addAction(language.native);
            const QString code = language.code;
            QObject::connect(item, &QAction::triggered, this, [this, code] { setTranslationLanguage(code); });
        }
        menu->popup(QCursor::pos());
    };
    m_overlay->setTargetLanguage(TranslationLanguage::find(m_settings->translationLanguage()).native);
    m_translationTargets->refresh();
}
