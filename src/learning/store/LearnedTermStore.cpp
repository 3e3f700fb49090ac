// Construction, the start-up load with its validation and recovery, the
// file format, and how state is kept and published.
#include "learning/store/LearnedTermStore.h"

#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/store/SerialStoreExecutor.h"
#include "learning/vocabulary/EffectiveVocabulary.h"

#include "core/io/JsonWriter.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/text/Regex.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>
#include <unicode/uchar.h>

using namespace Qt::StringLiterals;

namespace {

const QString logPrefix = u"Correction learning: store outcome="_s;

QString provenanceRaw(LearnedTermStore::Provenance provenance)
{
    return provenance == LearnedTermStore::Provenance::learned ? u"learned"_s : u"edited"_s;
}

std::optional<LearnedTermStore::Provenance> provenanceFromRaw(const QString& raw)
{
    if (raw == u"learned"_s)
        return LearnedTermStore::Provenance::learned;
    if (raw == u"edited"_s)
        return LearnedTermStore::Provenance::edited;
    return std::nullopt;
}

QString reasonRaw(LearnedTermStore::SuppressionReason reason)
{
    return ::rawValue(reason);
}

std::optional<LearnedTermStore::SuppressionReason> reasonFromRaw(const QString& raw)
{
    for (auto reason : {LearnedTermStore::SuppressionReason::removed, LearnedTermStore::SuppressionReason::undone,
                        LearnedTermStore::SuppressionReason::cleared, LearnedTermStore::SuppressionReason::edited}) {
        if (reasonRaw(reason) == raw)
            return reason;
    }
    return std::nullopt;
}

std::optional<QString> stringMember(const QJsonObject& object, const QString& name)
{
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> uuidFromText(const QString& text)
{
    static const Regex canonical(u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
    if (!canonical.matches(text))
        return std::nullopt;
    return QUuid::fromString(text);
}

struct DecodedFile {
    QString schema;
    double version = 0;
    std::vector<LearnedTermStore::Term> terms;
    std::vector<LearnedTermStore::Suppression> suppressed;
};

// Every listed member is required with its type; one bad entry spoils the
// whole file.
std::optional<DecodedFile> decode(QByteArray bytes)
{
    // Qt's reader drops a byte-order mark inside a string, which would let a
    // refused spelling pass as another: spell it as the escape it stands for.
    for (qsizetype at = bytes.indexOf("\xEF\xBB\xBF", 1); at > 0; at = bytes.indexOf("\xEF\xBB\xBF", at))
        bytes.replace(at, 3, "\\ufeff");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const auto schema = stringMember(root, u"schema"_s);
    const QJsonValue version = root.value(u"version"_s);
    const QJsonValue terms = root.value(u"terms"_s);
    const QJsonValue suppressed = root.value(u"suppressed"_s);
    if (!schema || !version.isDouble() || !terms.isArray() || !suppressed.isArray())
        return std::nullopt;
    DecodedFile file;
    file.schema = *schema;
    file.version = version.toDouble();
    for (const QJsonValue& entry : terms.toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        const QJsonObject object = entry.toObject();
        const auto created = stringMember(object, u"created"_s);
        const auto idText = stringMember(object, u"id"_s);
        const auto provenanceText = stringMember(object, u"provenance"_s);
        const auto term = stringMember(object, u"term"_s);
        const auto updated = stringMember(object, u"updated"_s);
        if (!created || !idText || !provenanceText || !term || !updated)
            return std::nullopt;
        const auto id = uuidFromText(*idText);
        const auto provenance = provenanceFromRaw(*provenanceText);
        if (!id || !provenance)
            return std::nullopt;
        file.terms.push_back({*id, *term, *provenance, *created, *updated});
    }
    for (const QJsonValue& entry : suppressed.toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        const QJsonObject object = entry.toObject();
        const auto date = stringMember(object, u"date"_s);
        const auto key = stringMember(object, u"key"_s);
        const auto reasonText = stringMember(object, u"reason"_s);
        if (!date || !key || !reasonText)
            return std::nullopt;
        const auto reason = reasonFromRaw(*reasonText);
        if (!reason)
            return std::nullopt;
        file.suppressed.push_back({*key, *reason, *date});
    }
    return file;
}

SharedSlot<LearnedTermStore>& sharedSlot()
{
    static SharedSlot<LearnedTermStore> slot;
    return slot;
}

void endSharedStore()
{
    // Its queue finishes what it was given (the last change reaches the
    // disk) while the application object still exists.
    if (const auto ending = sharedSlot().take())
        ending->flush();
}

}

LearnedVocabulary LearnedTermStore::Snapshot::vocabulary() const
{
    LearnedVocabulary result;
    for (const Term& term : terms)
        (term.provenance == Provenance::edited ? result.edited : result.learned).append(term.term);
    return result;
}

QString LearnedTermStore::CommitOutcome::slug() const
{
    return ::rawValue(kind);
}

QString LearnedTermStore::slug(ChangeOutcome outcome)
{
    return ::rawValue(outcome);
}

std::shared_ptr<LearnedTermStore> LearnedTermStore::make(const QString& path, Options options)
{
    const std::optional<QString> approved = approvedPath(path, options.allowProductionPath);
    if (!approved)
        return nullptr;
    if (!options.executor)
        options.executor = std::make_shared<SerialStoreExecutor>();
    if (!options.publishOnMain)
        options.publishOnMain = [](std::function<void()> work) { MainQueue::async(std::move(work)); };
    if (!options.log)
        options.log = [](const QString& line) { Log::info(line); };
    std::shared_ptr<LearnedTermStore> store(new LearnedTermStore(*approved, std::move(options)));
    // Observers live on the main thread, whoever makes the store.
    if (QCoreApplication* app = QCoreApplication::instance(); app && store->thread() != app->thread())
        store->moveToThread(app->thread());
    std::weak_ptr<LearnedTermStore> weak = store;
    store->m_options.executor->run([weak] {
        if (auto self = weak.lock())
            self->load();
    });
    return store;
}

std::shared_ptr<LearnedTermStore> LearnedTermStore::make(const QString& path)
{
    return make(path, Options{});
}

LearnedTermStore::LearnedTermStore(QString path, Options options)
    : m_path(std::move(path))
    , m_options(std::move(options))
{
}

LearnedTermStore::~LearnedTermStore()
{
    // The last holder may be work running on the store's own queue; a queue
    // cannot stop itself, so the main queue ends it.
    if (m_options.executor && m_options.executor->isCurrent())
        MainQueue::async([executor = std::move(m_options.executor)] { Q_UNUSED(executor); });
}

std::shared_ptr<LearnedTermStore> LearnedTermStore::shared()
{
    SharedInstances::registerReset(&LearnedTermStore::resetForTests);
    // A refused path leaves the slot empty: the next caller tries again.
    return sharedSlot().get(
        [] {
            Options options;
            options.allowProductionPath = true;
            auto store = make(productionPath(), std::move(options));
            if (!store)
                Log::info(logPrefix + u"path-refused"_s);
            return store;
        },
        endSharedStore);
}

void LearnedTermStore::resetForTests()
{
    endSharedStore();
}

LearnedTermStore::Snapshot LearnedTermStore::current() const
{
    QMutexLocker lock(&m_stateLock);
    return m_state;
}

bool LearnedTermStore::isReadOnly() const
{
    QMutexLocker lock(&m_stateLock);
    return m_state.status.isReadOnly();
}

LearnedVocabulary LearnedTermStore::vocabulary() const
{
    QMutexLocker lock(&m_stateLock);
    return m_state.vocabulary();
}

void LearnedTermStore::load()
{
    const LearnedStoreFileSystem::ReadResult read = m_options.fileSystem.read(m_path);
    Snapshot next;
    switch (read.kind) {
    case LearnedStoreFileSystem::ReadResult::Kind::failed:
        m_options.log(logPrefix + u"read-only-unreadable"_s);
        next.status = {Status::Kind::readOnly, u"unreadable"_s};
        break;
    case LearnedStoreFileSystem::ReadResult::Kind::missing:
        m_options.log(logPrefix + u"empty"_s);
        next.status = {Status::Kind::ok, {}};
        break;
    case LearnedStoreFileSystem::ReadResult::Kind::data: {
        const std::optional<DecodedFile> file = decode(read.bytes);
        if (!file || file->schema != schema || file->version != version) {
            if (preserveMalformed()) {
                m_options.log(logPrefix + u"recovered-malformed"_s);
                next.status = {Status::Kind::recoveredFromMalformed, {}};
            } else {
                m_options.log(logPrefix + u"read-only-recovery-failed"_s);
                next.status = {Status::Kind::readOnly, u"recovery-failed"_s};
            }
            break;
        }
        QSet<QUuid> ids;
        QSet<QString> keys;
        int learned = 0;
        for (const Term& term : file->terms) {
            if (!isStorableSpelling(term.term) || ids.contains(term.id))
                continue;
            const QString key = EffectiveVocabulary::key(term.term);
            if (keys.contains(key))
                continue;
            if (term.provenance == Provenance::learned && learned >= capacity)
                continue;
            ids.insert(term.id);
            keys.insert(key);
            learned += term.provenance == Provenance::learned ? 1 : 0;
            next.terms.push_back(term);
        }
        next.suppressed = file->suppressed;
        const size_t refused = file->terms.size() - next.terms.size();
        if (refused == 0) {
            m_options.log(logPrefix + u"loaded"_s);
            next.status = {Status::Kind::ok, {}};
        } else {
            m_options.log(logPrefix + u"read-only-malformed-entries refused="_s + QString::number(refused));
            next.status = {Status::Kind::readOnly, u"malformed-entries"_s};
        }
        break;
    }
    }
    setState(std::move(next));
}

bool LearnedTermStore::preserveMalformed()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString stamp = m_options.stamp();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const quint32 number = QRandomGenerator::global()->bounded(0x10000u);
        const QString name
            = malformedPrefix + stamp + u'-' + QStringLiteral("%1").arg(number, 4, 16, QLatin1Char('0')) + u".json"_s;
        if (m_options.fileSystem.renameExclusive(m_path, folder + u'/' + name))
            return true;
    }
    return false;
}

void LearnedTermStore::setState(Snapshot state)
{
    {
        QMutexLocker lock(&m_stateLock);
        m_state = state;
    }
    std::weak_ptr<LearnedTermStore> weak = weak_from_this();
    m_options.publishOnMain([weak, state = std::move(state)] {
        if (auto self = weak.lock()) {
            self->m_snapshot = state;
            emit self->snapshotChanged();
        }
    });
}

std::optional<QByteArray> LearnedTermStore::encode(const Snapshot& snapshot)
{
    QJsonArray terms;
    for (const Term& term : snapshot.terms) {
        terms.append(QJsonObject{
            {u"created"_s, term.created},
            {u"id"_s, term.id.toString(QUuid::WithoutBraces).toUpper()},
            {u"provenance"_s, provenanceRaw(term.provenance)},
            {u"term"_s, term.term},
            {u"updated"_s, term.updated},
        });
    }
    QJsonArray suppressed;
    for (const Suppression& suppression : snapshot.suppressed) {
        suppressed.append(QJsonObject{
            {u"date"_s, suppression.date},
            {u"key"_s, suppression.key},
            {u"reason"_s, reasonRaw(suppression.reason)},
        });
    }
    const QJsonObject root{
        {u"schema"_s, schema},
        {u"suppressed"_s, suppressed},
        {u"terms"_s, terms},
        {u"version"_s, version},
    };
    JsonWriter::Options options;
    options.pretty = true;
    options.sortKeys = true;
    return JsonWriter::write(root, options);
}

bool LearnedTermStore::isRefusedScalar(char32_t scalar)
{
    if (scalar == 0x200C || scalar == 0x200D)
        return false;
    switch (u_charType(UChar32(scalar))) {
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
        return true;
    default:
        break;
    }
    switch (scalar) {
    case 0xFF1B:
    case 0xFE54:
    case 0xFF1C:
    case 0xFF1E:
    case 0xFE64:
    case 0xFE65:
        return true;
    default:
        return false;
    }
}

bool LearnedTermStore::isStorableSpelling(const QString& text)
{
    if (!CorrectionEligibility::isValidTerm(text))
        return false;
    if (text != text.trimmed() || text.size() > CorrectionEligibility::maximumTermUTF16)
        return false;
    for (char32_t scalar : text.toUcs4()) {
        if (isRefusedScalar(scalar))
            return false;
    }
    return true;
}

QString LearnedTermStore::calendarDay()
{
    return QLocale::c().toString(QDate::currentDate(), u"yyyy-MM-dd"_s);
}

QString LearnedTermStore::malformedStamp()
{
    return QLocale::c().toString(QDateTime::currentDateTimeUtc(), u"yyyyMMdd'T'HHmmss'Z'"_s);
}
