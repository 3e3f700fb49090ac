#include "product/RewritePromptDraft.h"

#include "product/Settings.h"

RewritePromptDraft::RewritePromptDraft(const QString& savedOverride, QString builtInDefault)
    : text(savedOverride.trimmed())
    , builtInDefault(std::move(builtInDefault))
{
    if (text.isEmpty())
        text = this->builtInDefault;
}

bool RewritePromptDraft::canSave() const
{
    return !text.trimmed().isEmpty();
}

bool RewritePromptDraft::usesDefault() const
{
    return text.trimmed() == builtInDefault.trimmed();
}

void RewritePromptDraft::restoreDefault()
{
    text = builtInDefault;
}

bool RewritePromptDraft::save(Settings& settings) const
{
    if (!canSave())
        return false;
    settings.setRewritePromptOverride(usesDefault() ? QString() : text.trimmed());
    return true;
}
