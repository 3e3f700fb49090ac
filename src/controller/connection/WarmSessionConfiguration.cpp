#include "controller/connection/WarmSessionConfiguration.h"

#include "account/HostedService.h"
#include "account/TalvenoraAccount.h"
#include "product/ChineseVariant.h"
#include "product/Keychain.h"
#include "product/LiveDelay.h"
#include "product/STTEngine.h"
#include "product/Settings.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace WarmSessionConfiguration {

namespace {
QString digest(const std::optional<QString>& key)
{
    if (!key || key->isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(key->toUtf8(), QCryptographicHash::Sha256).toHex());
}
}

QStringList fingerprint(const Inputs& inputs)
{
    QStringList list;
    switch (inputs.connection) {
    case Connection::account:
        list << u"talvenora-account"_s << inputs.accountEmail << inputs.chineseVariant << inputs.liveDelay;
        break;
    case Connection::hosted:
        list << u"hosted"_s << inputs.hostedBaseURL << inputs.chineseVariant << inputs.liveDelay;
        break;
    case Connection::ownKeys:
        list << inputs.engine << inputs.openAIBaseURL << inputs.chineseVariant << inputs.liveDelay
             << digest(inputs.apiKey);
        break;
    }
    return list + inputs.keywordHints + inputs.languageCodes;
}

Inputs fromSettings(const Settings& settings, bool injectedSessionFactory)
{
    Inputs inputs;
    inputs.chineseVariant = rawValue(settings.chineseVariant());
    inputs.liveDelay = rawValue(settings.liveDelay());
    inputs.keywordHints = settings.keywordHints();
    inputs.languageCodes = settings.transcriptionLanguageCodes();
    if (settings.usesTalvenoraAccount()) {
        inputs.connection = Connection::account;
        inputs.accountEmail = TalvenoraAccount::shared().email();
    } else if (settings.usesHostedService()) {
        inputs.connection = Connection::hosted;
        inputs.hostedBaseURL = HostedService::baseURL().value_or(QString());
    } else {
        inputs.connection = Connection::ownKeys;
        inputs.engine = rawValue(settings.sttEngine());
        inputs.openAIBaseURL = settings.openAIBaseURL();
        if (!injectedSessionFactory)
            inputs.apiKey = Keychain::shared().apiKey(keychainAccount(settings.sttEngine()));
    }
    return inputs;
}

bool eligible(const Settings& settings, bool usesMockSTT)
{
    return settings.keepConnectionWarm() && settings.sttEngine() != STTEngine::assemblyAI && !usesMockSTT
        && !settings.usesHostedService() && !settings.usesTalvenoraAccount();
}

}
