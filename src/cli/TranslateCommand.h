#pragma once
// `--translate LANGCODE "text"`: runs the production translator once and
// prints the model, the text sent and the translation. A code that names no
// language translates into the first language of the list (English). Status
// 0 with the translation; 1 with "error: ..." on standard error when the
// translation failed or no answer came within the budget; 64 for a usage
// error.
#include "llm/LLMClient.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class Settings;

namespace TranslateCommand {

inline constexpr std::chrono::seconds budget{60};
// The model request's own time-out.
inline constexpr std::chrono::seconds requestTimeout{20};
QString usage();

struct Environment {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
    Settings* settings = nullptr; // null: Settings::shared()
    // The client for the settings' cleanup model; throws when there is none.
    // Empty: the client factory.
    std::function<std::shared_ptr<const LLMClient>(Settings&)> makeClient;
};

// `arguments`: the words after the command. Runs the main event loop until
// the translation ends or the budget runs out.
int run(const QStringList& arguments, const Environment& environment);

// The runner registered with the dispatcher: standard streams, the
// process's settings and the client factory.
int runOnStandardStreams(const QStringList& arguments);

}
