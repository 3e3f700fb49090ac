#include "cli/VerifyCommand.h"

#include "net/LLMTransportError.h"
#include "product/Settings.h"

#include <QEventLoop>
#include <QMutex>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace VerifyCommand {

namespace {

// Shared by run() and the verification, which may end on the network
// thread: the result is handed over under the lock, and the loop is woken
// only while run() still waits for it.
struct Handover {
    QMutex lock;
    std::optional<KeyVerification> result;
    QEventLoop* loop = nullptr;
};

QCoro::Task<void> verifyInto(std::shared_ptr<Handover> handover, QString account, QString key, Settings* settings,
                             std::shared_ptr<HttpTransport> session, KeyVerifier::Addresses addresses)
{
    auto checking
        = KeyVerifier::verify(std::move(account), std::move(key), *settings, std::move(session), std::move(addresses));
    KeyVerification verification = co_await checking;
    QMutexLocker locker(&handover->lock);
    handover->result = std::move(verification);
    if (handover->loop)
        QMetaObject::invokeMethod(handover->loop, &QEventLoop::quit, Qt::QueuedConnection);
}

}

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
    } catch (const LLMTransportError&) {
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

    auto handover = std::make_shared<Handover>();
    Settings* settings = environment.settings ? environment.settings : &Settings::shared();
    QEventLoop loop;
    QTimer budgetTimer;
    budgetTimer.setSingleShot(true);
    QObject::connect(&budgetTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    budgetTimer.start(budget);
    {
        QMutexLocker locker(&handover->lock);
        handover->loop = &loop;
    }
    verifyInto(handover, account, key, settings, environment.session, environment.addresses);
    bool finished = false;
    {
        QMutexLocker locker(&handover->lock);
        finished = handover->result.has_value();
    }
    if (!finished)
        loop.exec();
    std::optional<KeyVerification> result;
    {
        QMutexLocker locker(&handover->lock);
        handover->loop = nullptr;
        result = handover->result;
    }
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
    environment.out = [](const QString& line) {
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    environment.err = [](const QString& line) { std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr); };
    environment.readKeyLine = readStandardInputLine;
    return run(arguments, environment);
}

}
