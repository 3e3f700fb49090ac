#pragma once
// `--verify PROVIDER KEY`: checks one API key with its provider and says
// whether it was accepted. A key typed on a command line is visible in
// every user's process list and stays in the shell history, so KEY "-"
// reads the key from standard input instead (one line, at most 4 KiB).
// Status 0 when the key was accepted, 1 when it was rejected or no answer
// came within the budget, 64 for a usage error. The key is never printed.
#include "llm/KeyVerifier.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class Settings;

namespace VerifyCommand {

inline constexpr qsizetype maxKeyBytes = 4096;
inline constexpr std::chrono::seconds budget{40};
QString usage();

struct Environment {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> err;
    // Read only when KEY is "-".
    std::function<std::optional<QByteArray>()> readKeyLine;
    Settings* settings = nullptr; // null: Settings::shared()
    std::shared_ptr<HttpTransport> session;
    KeyVerifier::Addresses addresses;
};

// `arguments`: the words after the command. Runs the main event loop until
// the verification ends or the budget runs out.
int run(const QStringList& arguments, const Environment& environment);

// Reads one line of standard input, at most maxKeyBytes; none when the
// line is longer or standard input is closed without one.
std::optional<QByteArray> readStandardInputLine();

// The runner registered with the dispatcher: standard streams and the
// process's settings.
int runOnStandardStreams(const QStringList& arguments);

}
