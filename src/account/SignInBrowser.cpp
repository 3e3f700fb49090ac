#include "account/SignInBrowser.h"

#include "account/TalvenoraSession.h"
#include "product/HostedServiceError.h"

#include "core/log/Log.h"
#include "core/shared/SharedInstances.h"

#include <QDesktopServices>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {
struct Slot {
    QMutex mutex;
    SignInBrowser::Opener opener;
};

Slot& slot()
{
    static Slot s;
    return s;
}

bool isUserCode(const QString& code)
{
    if (code.size() != 16)
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}
}

namespace SignInBrowser {

static void dropOpener()
{
    resetForTests();
}

bool isVerificationPage(const QUrl& page, const QString& userCode, const QString& login)
{
    return isUserCode(userCode) && page.isValid()
        && page.toString(QUrl::FullyEncoded) == login + u"?code="_s + userCode;
}

void open(const QUrl& page, const QString& userCode)
{
    if (!isVerificationPage(page, userCode, TalvenoraSession::login())) {
        Log::warn(u"Account: refused to open a sign-in address that is not the Talvenora sign-in page"_s);
        throw HostedServiceError::unavailable(
            u"Quive did not open the sign-in page: its address is not the Talvenora sign-in page."_s);
    }
    Opener opener;
    {
        QMutexLocker lock(&slot().mutex);
        opener = slot().opener;
    }
    const bool opened = opener ? opener(page) : QDesktopServices::openUrl(page);
    if (!opened)
        throw HostedServiceError::unavailable(
            u"Quive could not open your browser. Open the sign-in page from the account settings again."_s);
}

void resetForTests(Opener opener)
{
    SharedInstances::registerReset(&dropOpener);
    QMutexLocker lock(&slot().mutex);
    slot().opener = std::move(opener);
}

}
