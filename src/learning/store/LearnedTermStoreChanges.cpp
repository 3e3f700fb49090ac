// Every change to the store: the commit of a learned term through its
// gates, and the edits the sessions and the dictionary pages make. Each runs
// on the executor against a copy and replaces the state only after the file
// holds the new bytes.
#include "learning/store/LearnedTermStore.h"

#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/vocabulary/EffectiveVocabulary.h"

#include "core/text/TextUtils.h"

#include <QSemaphore>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool equalText(const QString& a, const QString& b)
{
    return TextUtils::equalNormalized(a, b);
}

using Terms = std::vector<LearnedTermStore::Term>;

Terms::iterator findTerm(Terms& terms, const QUuid& id, bool learnedOnly = false)
{
    return std::find_if(terms.begin(), terms.end(), [&](const LearnedTermStore::Term& term) {
        return term.id == id && (!learnedOnly || term.provenance == LearnedTermStore::Provenance::learned);
    });
}

bool anyBlocks(const std::vector<LearnedTermStore::Suppression>& suppressed, const QString& key)
{
    return std::any_of(suppressed.begin(), suppressed.end(), [&key](const LearnedTermStore::Suppression& s) {
        return LearnedTermStore::suppressionBlocks(s, key);
    });
}

}

template <typename Outcome>
void LearnedTermStore::enqueue(std::function<Outcome(LearnedTermStore&)> work, std::function<void(Outcome)> completion)
{
    std::weak_ptr<LearnedTermStore> weak = weak_from_this();
    m_options.executor->run([weak, work = std::move(work), completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self)
            return;
        const Outcome outcome = work(*self);
        if (completion)
            self->m_options.publishOnMain([completion, outcome] { completion(outcome); });
    });
}

std::optional<QString> LearnedTermStore::storableTerm(const QString& text)
{
    const std::optional<QString> term = CorrectionEligibility::isValidTerm(text);
    if (!term || !isStorableSpelling(*term))
        return std::nullopt;
    return term;
}

QString LearnedTermStore::suppressionKey(const QString& term)
{
    return EffectiveVocabulary::key(term);
}

bool LearnedTermStore::suppressionBlocks(const Suppression& suppression, const QString& key)
{
    return equalText(suppression.key, key) || equalText(EffectiveVocabulary::key(suppression.key), key);
}

bool LearnedTermStore::isDisplayableSuppressionKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (QChar c : key) {
        if (c == u'\n' || c == u'\r' || c == u'<' || c == u'>' || c == u';')
            return false;
    }
    for (char32_t scalar : key.toUcs4()) {
        if (isRefusedScalar(scalar))
            return false;
    }
    return true;
}

LearnedStoreFileSystem::StagedWriteResult LearnedTermStore::persistLinearized(const Snapshot& snapshot,
                                                                              const std::function<bool()>& identity,
                                                                              const std::function<bool()>& linearize)
{
    using Result = LearnedStoreFileSystem::StagedWriteResult;
    const std::optional<QByteArray> bytes = encode(snapshot);
    if (!bytes)
        return Result::failed;
    if (m_options.fileSystem.stagedWrite) {
        if (!linearize())
            return Result::refused;
        const Result result
            = m_options.fileSystem.stagedWrite(*bytes, m_path, [&] { return identity() && linearize(); });
        if (result == Result::written)
            setState(snapshot);
        return result;
    }
    if (!linearize() || !identity() || !linearize())
        return Result::refused;
    if (!m_options.fileSystem.write(*bytes, m_path))
        return Result::failed;
    setState(snapshot);
    return Result::written;
}

LearnedTermStore::ChangeOutcome LearnedTermStore::save(const Snapshot& changed)
{
    const std::optional<QByteArray> bytes = encode(changed);
    if (!bytes || !m_options.fileSystem.write(*bytes, m_path))
        return ChangeOutcome::saveFailed;
    setState(changed);
    return ChangeOutcome::done;
}

LearnedTermStore::CommitOutcome LearnedTermStore::evaluateCommit(const QString& spelling, const CommitContext& context)
{
    using Kind = CommitOutcome::Kind;
    Snapshot state = current();
    if (state.status.isReadOnly())
        return {Kind::readOnly, {}};
    if (!context.authorityValid || !context.authorityValid())
        return {Kind::stale, {}};
    if (!context.enabled || !context.enabled())
        return {Kind::disabled, {}};
    const std::optional<QString> term = CorrectionEligibility::isValidTerm(spelling);
    if (!term || !isStorableSpelling(*term))
        return {Kind::saveFailed, {}};
    const QString key = EffectiveVocabulary::key(*term);
    if (anyBlocks(state.suppressed, key))
        return {Kind::suppressed, {}};
    if (context.manualKeys) {
        const QSet<QString> manual = context.manualKeys();
        if (std::any_of(manual.begin(), manual.end(), [&key](const QString& k) { return equalText(k, key); }))
            return {Kind::manual, {}};
    }
    int learned = 0;
    for (const Term& stored : state.terms) {
        if (equalText(EffectiveVocabulary::key(stored.term), key))
            return {Kind::duplicate, {}};
        learned += stored.provenance == Provenance::learned ? 1 : 0;
    }
    if (learned >= capacity)
        return {Kind::capacity, {}};
    const QString today = m_options.today();
    const Term added{QUuid::createUuid(), *term, Provenance::learned, today, today};
    state.terms.push_back(added);
    switch (persistLinearized(state, context.durableIdentity, context.linearize)) {
    case LearnedStoreFileSystem::StagedWriteResult::written:
        return {Kind::created, added.id};
    case LearnedStoreFileSystem::StagedWriteResult::refused:
        return {Kind::stale, {}};
    case LearnedStoreFileSystem::StagedWriteResult::failed:
        break;
    }
    return {Kind::saveFailed, {}};
}

void LearnedTermStore::commitLearned(const QString& term, CommitContext context, CommitCompletion completion)
{
    enqueue<CommitOutcome>(
        [term, context = std::move(context)](LearnedTermStore& store) {
            const CommitOutcome outcome = store.evaluateCommit(term, context);
            if (outcome.kind == CommitOutcome::Kind::saveFailed)
                store.m_options.log(u"Correction learning: store outcome=save-failed"_s);
            return outcome;
        },
        std::move(completion));
}

void LearnedTermStore::remove(const QUuid& id, SuppressionReason reason, ChangeCompletion completion)
{
    enqueue<ChangeOutcome>(
        [id, reason](LearnedTermStore& store) {
            Snapshot state = store.current();
            if (state.status.isReadOnly())
                return ChangeOutcome::readOnly;
            const auto found = findTerm(state.terms, id);
            if (found == state.terms.end())
                return ChangeOutcome::notFound;
            const QString key = EffectiveVocabulary::key(found->term);
            state.terms.erase(found);
            if (!anyBlocks(state.suppressed, key))
                state.suppressed.push_back({key, reason, store.m_options.today()});
            return store.save(state);
        },
        std::move(completion));
}

void LearnedTermStore::forget(const QUuid& id, ChangeCompletion completion)
{
    enqueue<ChangeOutcome>(
        [id](LearnedTermStore& store) {
            Snapshot state = store.current();
            if (state.status.isReadOnly())
                return ChangeOutcome::readOnly;
            const auto found = findTerm(state.terms, id);
            if (found == state.terms.end())
                return ChangeOutcome::notFound;
            state.terms.erase(found);
            return store.save(state);
        },
        std::move(completion));
}

void LearnedTermStore::revertSessionTerm(const QUuid& id, std::function<bool()> authorityValid,
                                         ChangeCompletion completion)
{
    enqueue<ChangeOutcome>(
        [id, authorityValid = std::move(authorityValid)](LearnedTermStore& store) {
            Snapshot state = store.current();
            if (state.status.isReadOnly())
                return ChangeOutcome::readOnly;
            if (!authorityValid || !authorityValid())
                return ChangeOutcome::stale;
            const auto found = findTerm(state.terms, id, true);
            if (found == state.terms.end())
                return ChangeOutcome::notFound;
            state.terms.erase(found);
            return store.save(state);
        },
        std::move(completion));
}

void LearnedTermStore::edit(const QUuid& id, const QString& spelling, ChangeCompletion completion)
{
    enqueue<ChangeOutcome>(
        [id, spelling](LearnedTermStore& store) {
            Snapshot state = store.current();
            if (state.status.isReadOnly())
                return ChangeOutcome::readOnly;
            const std::optional<QString> replacement = CorrectionEligibility::isValidTerm(spelling);
            if (!replacement || !isStorableSpelling(*replacement))
                return ChangeOutcome::invalid;
            const auto found = findTerm(state.terms, id);
            if (found == state.terms.end())
                return ChangeOutcome::notFound;
            if (equalText(found->term, *replacement) && found->provenance == Provenance::edited)
                return ChangeOutcome::unchanged;
            const QString oldKey = EffectiveVocabulary::key(found->term);
            const QString newKey = EffectiveVocabulary::key(*replacement);
            const bool keyChanges = !equalText(oldKey, newKey);
            if (keyChanges) {
                const bool taken = std::any_of(state.terms.begin(), state.terms.end(), [&](const Term& other) {
                    return other.id != id && equalText(EffectiveVocabulary::key(other.term), newKey);
                });
                if (taken)
                    return ChangeOutcome::duplicate;
            }
            const QString today = store.m_options.today();
            found->term = *replacement;
            found->provenance = Provenance::edited;
            found->updated = today;
            std::erase_if(state.suppressed, [&newKey](const Suppression& s) { return suppressionBlocks(s, newKey); });
            if (keyChanges && !anyBlocks(state.suppressed, oldKey))
                state.suppressed.push_back({oldKey, SuppressionReason::edited, today});
            return store.save(state);
        },
        std::move(completion));
}

void LearnedTermStore::clearLearned(ChangeCompletion completion)
{
    enqueue<ChangeOutcome>(
        [](LearnedTermStore& store) {
            Snapshot state = store.current();
            if (state.status.isReadOnly())
                return ChangeOutcome::readOnly;
            std::vector<Term> kept;
            std::vector<Term> cleared;
            for (const Term& term : state.terms)
                (term.provenance == Provenance::learned ? cleared : kept).push_back(term);
            if (cleared.empty())
                return ChangeOutcome::unchanged;
            state.terms = std::move(kept);
            const QString today = store.m_options.today();
            for (const Term& term : cleared) {
                const QString key = EffectiveVocabulary::key(term.term);
                if (!anyBlocks(state.suppressed, key))
                    state.suppressed.push_back({key, SuppressionReason::cleared, today});
            }
            return store.save(state);
        },
        std::move(completion));
}

void LearnedTermStore::allowAgain(const QString& raw, ChangeCompletion completion)
{
    enqueue<ChangeOutcome>(
        [raw](LearnedTermStore& store) {
            Snapshot state = store.current();
            if (state.status.isReadOnly())
                return ChangeOutcome::readOnly;
            const QString key = EffectiveVocabulary::key(raw);
            auto matches = [&](const Suppression& s) {
                const QString suppressedKey = EffectiveVocabulary::key(s.key);
                return equalText(s.key, raw) || equalText(s.key, key) || equalText(suppressedKey, key)
                    || equalText(suppressedKey, raw);
            };
            const size_t before = state.suppressed.size();
            std::erase_if(state.suppressed, matches);
            if (state.suppressed.size() == before)
                return ChangeOutcome::notFound;
            return store.save(state);
        },
        std::move(completion));
}

void LearnedTermStore::flush()
{
    if (m_options.executor->isCurrent())
        throw std::logic_error("LearnedTermStore::flush called from the store's own queue");
    QSemaphore done;
    m_options.executor->run([&done] { done.release(); });
    done.acquire();
}
