#pragma once
// The decisions behind the connection settings, apart from their widgets:
// which extra provider keys the chosen engine and text model need, which
// parts of the page show for the chosen connection, and what a sign-in
// asked for elsewhere in the application does here.
#include "hub/settings/connection/ConnectionLayout.h"
#include "product/CleanupModel.h"
#include "product/STTEngine.h"
#include "ui/controls/PillSegmented.h"

#include <QStringList>
#include <functional>

namespace ConnectionChoices {

// The key-store accounts beyond "openai" that the engine and the text model
// need ("anthropic", then "assemblyai"): the OpenAI key has a field of its
// own. Auto counts as Anthropic only while an Anthropic key is available.
QStringList otherAccounts(STTEngine engine, CleanupModel model, bool hasAnthropicKey);
// The English title of an extra key's field.
QString keyTitle(const QString& account);
// The two ways without an account, as segments selecting `usesHostedService`.
QList<PillSegmented::Segment> hostedSegments();

// Which parts of the connection content show.
struct Parts {
    bool account = false; // the account card or controls and the data-flow note
    bool personalKeys = false; // the choice between the free service and own keys, or own keys alone
    bool hostedChoice = false; // the two-way choice (only where the build offers the free service)
    bool ownKeyIntro = false; // the "Use your own API key" introduction instead of the choice
    bool hostedStatus = false;
    bool ownKeys = false; // text model, OpenAI key, extra keys and the rewrite-check key
    bool autoNote = false;
    bool operator==(const Parts&) const = default;
};
Parts parts(bool usesAccount, bool offersHosted, bool usesHosted, CleanupModel model);

// A sign-in requested elsewhere: ignored, refused while a dictation runs
// (the page says so), or started.
enum class RequestedSignIn { ignore, finishDictationFirst, signIn };
// `consume` takes the pending request and says whether it was fresh; it is
// called only where a request may be honoured (the settings page, the
// account in use, not an interface test), so elsewhere it stays pending.
RequestedSignIn requestedSignIn(ConnectionLayout layout, bool usesAccount, bool uiTesting,
                                const std::function<bool()>& consume, bool accountChanging, bool busy);

}
