#include "hub/settings/keys/KeyFieldModel.h"

#include "product/Keychain.h"

using namespace Qt::StringLiterals;

QString KeyFieldModel::endingOf(const QString& key)
{
    return key.right(4);
}

QString KeyFieldModel::savedText(const QString& key)
{
    return u"Saved \u00B7 ends with "_s + endingOf(key);
}

void KeyFieldModel::load(const std::optional<QString>& stored)
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_text = stored.value_or(QString());
    m_savedValue = m_text;
    if (!m_savedValue.isEmpty())
        setStatus(savedText(m_savedValue), true);
}

bool KeyFieldModel::draftChanged() const
{
    return Keychain::sanitize(m_text) != m_savedValue;
}

QString KeyFieldModel::commitTitle() const
{
    return m_text.isEmpty() && !m_savedValue.isEmpty() ? u"Remove key"_s : u"Save"_s;
}

QString KeyFieldModel::verifyTitle() const
{
    return m_verifying ? u"Verifying\u2026"_s : u"Verify"_s;
}

bool KeyFieldModel::canVerify() const
{
    return !m_verifying && Keychain::sanitize(m_text).size() >= minimumKeyLength;
}

KeyFieldModel::CommitPlan KeyFieldModel::commit(bool verify)
{
    const QString key = Keychain::sanitize(m_text);
    m_text = key;
    if (!key.isEmpty() && key.size() < minimumKeyLength) {
        setStatus(u"That is too short to be an API key"_s, false);
        return {.write = std::nullopt, .verify = std::nullopt};
    }
    if (key != m_savedValue)
        return {.write = key, .verify = std::nullopt};
    if (verify && !key.isEmpty())
        return {.write = std::nullopt, .verify = key};
    return {.write = std::nullopt, .verify = std::nullopt};
}

std::optional<QString> KeyFieldModel::written(const QString& key, bool ok, bool verify)
{
    if (!ok) {
        setStatus(u"Could not save the key"_s, false);
        return std::nullopt;
    }
    m_savedValue = key;
    setStatus(key.isEmpty() ? u"Key removed"_s : savedText(key), true);
    if (verify && !key.isEmpty())
        return key;
    return std::nullopt;
}

void KeyFieldModel::startVerify(const QString& title)
{
    m_verifying = true;
    setStatus(u"Checking with "_s + title + u"\u2026"_s, true);
}

KeyFieldModel::VerifyOutcome KeyFieldModel::finishVerify(const QString& key, bool accepted, const QString& answer)
{
    m_verifying = false;
    if (Keychain::sanitize(m_text) != key)
        return VerifyOutcome::dropped;
    if (!accepted) {
        setStatus(answer, false);
        return VerifyOutcome::failed;
    }
    setStatus(answer + u" \u00B7 ends with "_s + endingOf(key), true);
    return VerifyOutcome::accepted;
}

bool KeyFieldModel::paste(const std::optional<QString>& clipboard)
{
    const QString cleaned = clipboard ? Keychain::sanitize(*clipboard) : QString();
    if (cleaned.isEmpty()) {
        setStatus(u"The clipboard has no text on it"_s, false);
        return false;
    }
    m_text = cleaned;
    m_status.clear();
    return true;
}

void KeyFieldModel::setStatus(const QString& text, bool ok)
{
    m_status = text;
    m_statusOK = ok;
}
