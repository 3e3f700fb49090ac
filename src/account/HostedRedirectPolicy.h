#pragma once
// How the session of the hosted and account services answers a redirect: it
// never follows one. Every request to those services carries a token or an
// installation identifier, which must not travel to an address the service
// did not publish, so the 3xx answer itself reaches the caller, which treats
// it as a failure of its own call.
#include <QNetworkRequest>

class HostedRedirectPolicy {
public:
    // The rule handed to the network layer: no new request for a redirect.
    QNetworkRequest::RedirectPolicy networkPolicy() const { return QNetworkRequest::ManualRedirectPolicy; }
    // Whether an answer is a redirect the caller has been handed unfollowed.
    static bool isRedirect(int status) { return status >= 300 && status <= 399; }
};
