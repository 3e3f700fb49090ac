#pragma once
// The one HTTP session through which the hosted service (status,
// registration, its model client) and the maker's account service are
// reached: its own network thread, nothing stored on disk, no cookies, no
// cache, and no redirect followed (HostedRedirectPolicy). Safe to use from
// any thread.
#include "account/HostedRedirectPolicy.h"
#include "net/HttpTransport.h"

#include <memory>

namespace HostedTransport {

const HostedRedirectPolicy& policy();
// Made on first use.
std::shared_ptr<HttpTransport> session();
// Drops the session and cancels what it has in flight; later requests get a
// new one. Also its end: it runs while the application object still exists.
void resetForTests();

}
