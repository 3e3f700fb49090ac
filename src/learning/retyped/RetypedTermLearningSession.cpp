#include "learning/retyped/RetypedTermLearningSession.h"

#include "core/queue/MainQueue.h"

using namespace Qt::Literals::StringLiterals;

RetypedTermLearningSession::RetypedTermLearningSession(const InsertionReceipt& receipt, quint64 epoch,
                                                       Dependencies dependencies)
    : m_id(QUuid::createUuid())
    , m_epoch(epoch)
    , m_deps(std::move(dependencies))
    , m_expires(receipt.submittedAtMs + windowMs)
    , m_expectedInitialCaret{receipt.ownedRange().end(), 0}
    , m_model(receipt.delivered, int(receipt.ownedRange().location), int(receipt.expectedCountAfter()),
              m_expectedInitialCaret)
{
}

void RetypedTermLearningSession::log(const QString& line)
{
    if (m_deps.log)
        m_deps.log(line);
}

bool RetypedTermLearningSession::valid()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_ended || m_cancelled)
            return false;
    }
    return m_deps.authority->enabled() && m_deps.authority->epoch() == m_epoch && m_expires >= m_deps.clock->nowMs();
}

bool RetypedTermLearningSession::authorityValidLocked(const CommitAuthority& token) const
{
    return !m_ended && !m_cancelled && token.sessionID == m_id && token.epoch == m_epoch
        && m_deps.authority->epoch() == m_epoch && m_deps.authority->enabled() && m_expires >= token.decidedAtMs
        && m_expires >= m_deps.clock->nowMs();
}

bool RetypedTermLearningSession::authorityValid(const CommitAuthority& token)
{
    QMutexLocker lock(&m_lock);
    return authorityValidLocked(token);
}

void RetypedTermLearningSession::schedule(quint64 at, std::function<void(RetypedTermLearningSession&)> action)
{
    std::weak_ptr<RetypedTermLearningSession> weak = weak_from_this();
    auto cancel = m_deps.clock->schedule(at, [weak, action] {
        if (const auto self = weak.lock())
            action(*self);
    });
    {
        QMutexLocker lock(&m_lock);
        if (!m_ended) {
            m_timers.push_back(std::move(cancel));
            return;
        }
    }
    cancel();
}

void RetypedTermLearningSession::stopAll(std::vector<LearnerClock::Cancel> timers, RetypedTermInputSource::Stop stop)
{
    for (const auto& cancel : timers) {
        if (cancel)
            cancel();
    }
    if (!stop)
        return;
    if (MainQueue::isCurrent())
        stop();
    else
        MainQueue::async(stop);
}

void RetypedTermLearningSession::start()
{
    if (!valid())
        return cancel(u"input-unavailable"_s);
    std::weak_ptr<RetypedTermLearningSession> weak = weak_from_this();
    auto stop = m_deps.source->watch(
        [weak](const RetypedTermInput& input) {
            const auto self = weak.lock();
            if (!self || !self->valid())
                return;
            self->m_deps.clock->runWorker([weak, input] {
                if (const auto s = weak.lock())
                    s->receive(input);
            });
        },
        [weak](LearnerContextEvent event) {
            if (const auto self = weak.lock())
                self->cancel(rawValue(event));
        });
    if (!stop)
        return cancel(u"input-unavailable"_s);
    {
        QMutexLocker lock(&m_lock);
        if (!m_ended) {
            m_stop = *stop;
            stop.reset();
        }
    }
    if (stop) {
        (*stop)();
        return;
    }
    m_deps.clock->runWorker([weak] {
        if (const auto self = weak.lock())
            self->poll(true);
    });
    schedule(m_expires + 1, [](RetypedTermLearningSession& s) { s.finishWindow(); });
}

std::optional<RetypedTermLearningSession::FieldState>
RetypedTermLearningSession::readField(const std::function<bool()>& stillValid)
{
    if (!stillValid() || !m_deps.reader->sameField().isSame || !stillValid())
        return std::nullopt;
    const auto count = m_deps.reader->count();
    if (!count || !stillValid())
        return std::nullopt;
    const auto selection = m_deps.reader->selection();
    if (!selection || !stillValid())
        return std::nullopt;
    return FieldState{*count, *selection};
}

void RetypedTermLearningSession::poll(bool initial)
{
    const auto field = readField([this] { return valid(); });
    if (!field)
        return cancel(u"field-unavailable"_s);
    bool failed = false;
    {
        QMutexLocker lock(&m_lock);
        if (initial) {
            if (field->count != m_model.expectedCount() || field->selection != m_expectedInitialCaret) {
                lock.unlock();
                return cancel(u"unconfirmed"_s);
            }
            m_confirmed = true;
        } else if (!m_saving && !m_createdID && !m_lastEditMs && !m_model.needsSelectionSample()) {
            m_model.sample(field->count, field->selection);
            failed = m_model.failure().has_value();
        }
    }
    if (failed)
        return cancel(u"untracked-edit"_s);
    schedule(m_deps.clock->nowMs() + pollIntervalMs, [](RetypedTermLearningSession& s) { s.poll(false); });
}

void RetypedTermLearningSession::sampleSelection()
{
    const auto field = readField([this] { return valid(); });
    if (!field)
        return cancel(u"field-unavailable"_s);
    bool failed = false;
    {
        QMutexLocker lock(&m_lock);
        m_model.sample(field->count, field->selection);
        failed = m_model.failure().has_value();
    }
    if (failed)
        cancel(u"untracked-edit"_s);
}

void RetypedTermLearningSession::receive(const RetypedTermInput& input)
{
    using Kind = RetypedTermInput::Kind;
    bool confirmed = false;
    {
        QMutexLocker lock(&m_lock);
        confirmed = m_confirmed;
    }
    if (!valid() || !confirmed || !m_deps.reader->sameField().isSame || !valid())
        return cancel(u"unconfirmed-input"_s);
    std::optional<QUuid> created;
    bool saving = false;
    {
        QMutexLocker lock(&m_lock);
        created = m_createdID;
        saving = m_saving;
    }
    if (input.kind == Kind::undo) {
        if (!created)
            return cancel(u"undo-before-commit"_s);
        const CommitAuthority token{m_id, m_epoch, m_deps.clock->nowMs()};
        std::weak_ptr<RetypedTermLearningSession> weak = weak_from_this();
        m_deps.revert(*created, token, [weak](LearnedTermStore::ChangeOutcome) {
            if (const auto self = weak.lock())
                self->cancel(u"undo"_s);
        });
        return;
    }
    if (created || saving)
        return cancel(u"after-commit"_s);
    switch (input.kind) {
    case Kind::backspace:
    case Kind::text: {
        bool failed = false;
        {
            QMutexLocker lock(&m_lock);
            if (input.kind == Kind::text)
                m_model.type(input.text);
            else
                m_model.backspace();
            failed = m_model.failure().has_value();
        }
        if (failed)
            return cancel(u"unsupported-edit"_s);
        const quint64 editedAt = m_deps.clock->nowMs();
        {
            QMutexLocker lock(&m_lock);
            m_lastEditMs = editedAt;
        }
        schedule(editedAt + debounceMs, [editedAt](RetypedTermLearningSession& s) { s.commitIfQuiet(editedAt); });
        return;
    }
    case Kind::selectionPending: {
        QMutexLocker lock(&m_lock);
        m_model.selectionMoved();
        return;
    }
    case Kind::selectionMoved: {
        {
            QMutexLocker lock(&m_lock);
            m_model.selectionMoved();
        }
        schedule(m_deps.clock->nowMs() + selectionSampleDelayMs,
                 [](RetypedTermLearningSession& s) { s.sampleSelection(); });
        return;
    }
    case Kind::unsupported:
        return cancel(u"unsupported-input"_s);
    case Kind::undo:
        return;
    }
}

void RetypedTermLearningSession::commitIfQuiet(quint64 editedAt)
{
    if (!valid())
        return;
    {
        QMutexLocker lock(&m_lock);
        if (m_lastEditMs != editedAt || m_saving || m_createdID)
            return;
    }
    const auto field = readField([this] { return valid(); });
    if (!field)
        return;
    const auto atReplacementEnd = [&] {
        const auto range = m_model.replacementRange();
        return field->count == m_model.expectedCount() && range && field->selection.length == 0
            && field->selection.location == range->end() && !m_model.needsSelectionSample();
    };
    std::optional<QString> term;
    {
        QMutexLocker lock(&m_lock);
        if (atReplacementEnd())
            term = m_model.verdict().term;
    }
    if (!term)
        return;
    const CommitAuthority token{m_id, m_epoch, m_deps.clock->nowMs()};
    bool claimed = false;
    {
        QMutexLocker lock(&m_lock);
        if (!m_ended && !m_cancelled && !m_saving && !m_createdID && m_lastEditMs == editedAt && atReplacementEnd()) {
            m_saveEvidence = SaveEvidence{token, field->count, *m_model.replacementRange(), field->selection};
            m_saving = true;
            m_model.clear();
            claimed = true;
        }
    }
    if (!claimed || !authorityValid(token))
        return cancel(u"expired-before-save"_s);
    std::weak_ptr<RetypedTermLearningSession> weak = weak_from_this();
    m_deps.commit(*term, token, [weak, term = *term](LearnedTermStore::CommitOutcome outcome) {
        const auto self = weak.lock();
        if (!self)
            return;
        {
            QMutexLocker lock(&self->m_lock);
            self->m_saving = false;
            if (outcome.kind == LearnedTermStore::CommitOutcome::Kind::created)
                self->m_createdID = outcome.id;
        }
        self->log(u"Correction learning: explicit-term outcome="_s + outcome.slug());
        if (outcome.kind != LearnedTermStore::CommitOutcome::Kind::created)
            return self->cancel(u"not-created"_s);
        if (self->valid() && self->m_deps.onCommitted)
            self->m_deps.onCommitted(term, outcome.id, std::nullopt);
    });
}

bool RetypedTermLearningSession::claimCommit(const CommitAuthority& token)
{
    QMutexLocker lock(&m_lock);
    return m_saving && m_saveEvidence && m_saveEvidence->token == token && authorityValidLocked(token);
}

bool RetypedTermLearningSession::fieldAuthorityValid(const CommitAuthority& token)
{
    if (!authorityValid(token))
        return false;
    std::optional<SaveEvidence> evidence;
    {
        QMutexLocker lock(&m_lock);
        if (m_saving && m_saveEvidence && m_saveEvidence->token == token)
            evidence = m_saveEvidence;
    }
    if (!evidence)
        return false;
    const auto field = readField([&] { return authorityValid(token); });
    if (!field || field->count != evidence->count || field->selection != evidence->caret || field->selection.length != 0
        || field->selection.location != evidence->correctedRange.end())
        return false;
    return m_deps.reader->sameField().isSame && authorityValid(token);
}

bool RetypedTermLearningSession::undoAuthorityValid(const CommitAuthority& token)
{
    if (!authorityValid(token))
        return false;
    {
        QMutexLocker lock(&m_lock);
        if (!m_createdID)
            return false;
    }
    return m_deps.reader->sameField().isSame && authorityValid(token);
}

void RetypedTermLearningSession::endLocked(std::vector<LearnerClock::Cancel>& timers,
                                           RetypedTermInputSource::Stop& stop)
{
    m_ended = true;
    m_model.clear();
    m_saveEvidence.reset();
    m_lastEditMs.reset();
    timers = std::exchange(m_timers, {});
    stop = std::exchange(m_stop, {});
}

void RetypedTermLearningSession::finishWindow()
{
    std::vector<LearnerClock::Cancel> timers;
    RetypedTermInputSource::Stop stop;
    {
        QMutexLocker lock(&m_lock);
        if (m_ended)
            return;
        endLocked(timers, stop);
    }
    stopAll(std::move(timers), std::move(stop));
    log(u"Correction learning: explicit-term ended reason=expired"_s);
}

void RetypedTermLearningSession::cancel(const QString& reason)
{
    bool hadEnded = false;
    std::vector<LearnerClock::Cancel> timers;
    RetypedTermInputSource::Stop stop;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled)
            return;
        hadEnded = m_ended;
        m_cancelled = true;
        endLocked(timers, stop);
    }
    if (m_deps.authority->epoch() == m_epoch)
        m_deps.authority->bump();
    stopAll(std::move(timers), std::move(stop));
    if (!hadEnded)
        log(u"Correction learning: explicit-term ended reason="_s + reason);
}
