#pragma once
// `--bench-cleanup`: times a fixed set of cleanup strategies (model, prompt
// size, predicted output, priority tier) on two built-in mixed English and
// Mandarin transcripts. Each request is streamed straight to the chat
// completions endpoint, bypassing the pipeline and the model clients, so
// the figures are the provider's: time to the first streamed token and to
// the end, twice per strategy, and whether the meaning guard accepts the
// result.
#include "net/HttpTransport.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class Clock;

namespace CleanupBench {

struct Config {
    QString label;
    QString model;
    bool prediction = false; // send the transcript as the predicted output
    bool priority = false; // ask for the priority service tier
    bool compactPrompt = false; // the compact system prompt instead of the full one
};

// The result of one request: an error, or the timings and the cleaned text.
struct Result {
    std::exception_ptr error;
    qint64 firstTokenMs = 0;
    qint64 totalMs = 0;
    QString text;
};

const QList<Config>& configs();
const QStringList& samples();
const QString& compactSystem();

QJsonObject requestBody(const Config& config, const QString& system, const QString& transcript);
// The endpoint under the base address; invalid when the base cannot form one.
QUrl endpoint(const QString& baseURL);
// One streamed request; never throws, a failure is the result's error.
QCoro::Task<Result> request(Config config, QString key, QString baseURL, QString system, QString transcript,
                            std::shared_ptr<HttpTransport> transport, Clock& clock);

// The line of one result, as printed; the meaning guard judges the text
// against the transcript with the given threshold.
QString line(const Config& config, int run, const Result& result, const QString& transcript, double threshold);

inline constexpr std::chrono::seconds budget{300};

// Runs the benchmark on the shared settings and key store, printing each
// line as it comes; waits on the main thread for at most `budget`. Status 1,
// the reason through `printError`, when there is no key, the provider cannot
// be reached (the first such failure ends the run), no request was answered
// or the budget passed; 0 otherwise.
int run(const std::function<void(const QString&)>& print, const std::function<void(const QString&)>& printError);
int runOnStandardStreams(const QStringList& arguments);

}
