#include "cli/VerifyCommand.h"

#include "cli/MainThreadWait.h"
#include "cli/StandardStreams.h"
#include "net/NetworkError.h"
#include "product/Settings.h"

#include <cstdio>
#include <optional>

namespace VerifyCommand {

QString usage()
{
    return QStringLiteral("usage: --verify openai|anthropic|assemblyai|orvalis KEY\n"
                          "       KEY - reads the key from standard input (one line), keeping it out of the "
                          "process list and the shell history");
}

// Why the check failed, as the last line says it: only a provider's answer
// says anything about the key itself.
QString failureReason(const KeyVerification& verification)
{
    if (verification.answered)
        return QStringLiteral("the key was not accepted");
    try {
        std::rethrow_exception(verification.error);
    } catch (const NetworkError&) {
        return QStringLiteral("the provider could not be reached; the key was not checked");
    } catch (...) {
        return QStringLiteral("the key was not checked: ") + verification.text();
    }
}

std::optional<QByteArray> readStandardInputLine()
{
    QByteArray line;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
        if (line.size() == maxKeyBytes)
            return std::nullopt;
        line.append(char(c));
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

int run(const QStringList& arguments, const Environment& environment)
{
    if (arguments.size() < 2) {
        environment.err(usage());
        return 64;
    }
    const QString account = arguments[0];
    QString key = arguments[1];
    if (key == QLatin1String("-")) {
        const auto line = environment.readKeyLine();
        if (!line) {
            environment.err(QStringLiteral("vorlentic: the key on standard input is missing or longer than %1 bytes")
                                .arg(maxKeyBytes));
            return 64;
        }
        key = QString::fromUtf8(*line);
    }

    Settings* settings = environment.settings ? environment.settings : &Settings::shared();
    const std::optional<KeyVerification> result = MainThreadWait::wait(
        [&] { return KeyVerifier::verify(account, key, *settings, environment.session, environment.addresses); },
        budget);
    if (!result) {
        environment.err(QStringLiteral("vorlentic: no answer from the provider within %1 s").arg(budget.count()));
        return 1;
    }
    const KeyVerification& verification = *result;
    if (verification.accepted()) {
        environment.out(QStringLiteral("ok: ") + verification.text());
        return 0;
    }
    environment.out(QStringLiteral("rejected: ") + verification.text());
    environment.err(QStringLiteral("vorlentic: ") + failureReason(verification));
    return 1;
}

int runOnStandardStreams(const QStringList& arguments)
{
    Environment environment;
    environment.out = &StandardStreams::out;
    environment.err = &StandardStreams::err;
    environment.readKeyLine = readStandardInputLine;
    return run(arguments, environment);
}

}
