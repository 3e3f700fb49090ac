#include "hub/settings/connection/ConnectionChoices.h"

#include <set>

using namespace Qt::StringLiterals;

namespace ConnectionChoices {

QStringList otherAccounts(STTEngine engine, CleanupModel model, bool hasAnthropicKey)
{
    std::set<QString> accounts{keychainAccount(engine), keychainAccount(resolved(model, hasAnthropicKey))};
    accounts.erase(u"openai"_s);
    return QStringList(accounts.begin(), accounts.end());
}

QString keyTitle(const QString& account)
{
    return account == u"anthropic"_s ? u"Anthropic"_s : u"AssemblyAI"_s;
}

QList<PillSegmented::Segment> hostedSegments()
{
    PillSegmented::Segment free;
    free.value = true;
    free.title = u"Free service"_s;
    PillSegmented::Segment own;
    own.value = false;
    own.title = u"Use my own API key"_s;
    return {free, own};
}

Parts parts(bool usesAccount, bool offersHosted, bool usesHosted, CleanupModel model)
{
    Parts shown;
    shown.account = usesAccount;
    shown.personalKeys = !usesAccount;
    if (usesAccount)
        return shown;
    shown.hostedChoice = offersHosted;
    shown.ownKeyIntro = !offersHosted;
    shown.hostedStatus = usesHosted;
    shown.ownKeys = !usesHosted;
    shown.autoNote = !usesHosted && model == CleanupModel::automatic;
    return shown;
}

RequestedSignIn requestedSignIn(ConnectionLayout layout, bool usesAccount, bool uiTesting,
                                const std::function<bool()>& consume, bool accountChanging, bool busy)
{
    if (layout != ConnectionLayout::settingsSection || !usesAccount || uiTesting)
        return RequestedSignIn::ignore;
    if (!consume())
        return RequestedSignIn::ignore;
    if (accountChanging)
        return RequestedSignIn::ignore;
    if (busy)
        return RequestedSignIn::finishDictationFirst;
    return RequestedSignIn::signIn;
}

}
