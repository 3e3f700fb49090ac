#pragma once
// Opens the account's sign-in page in the user's browser. Only the one page
// the sign-in may show is ever opened: the build's sign-in page with
// "?code=" and a user code of sixteen upper-case hexadecimal digits; any other
// address (another host, path, scheme or parameter) is refused, so an answer
// of the service can never make the application open something else.
//
// The browser itself is a seam: the desktop's (QDesktopServices) in the
// product; a stand-in that follows the address in tests.
#include <QString>
#include <QUrl>
#include <functional>

namespace SignInBrowser {

using Opener = std::function<bool(const QUrl& page)>;

// Whether `page` is exactly `login` + "?code=" + `userCode` and the code has
// the service's form.
bool isVerificationPage(const QUrl& page, const QString& userCode, const QString& login);
// Opens `page` after checking it against the build's sign-in page. Throws
// HostedServiceError (unavailable) when the page is refused or no browser opens it.
void open(const QUrl& page, const QString& userCode);

// Replaces the browser until the next reset (tests).
void resetForTests(Opener opener = {});

}
