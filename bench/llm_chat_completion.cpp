// What one chat completion costs the client itself: building and serialising
// the request, the deadline race, reading and parsing the reply, and writing
// the call line. BM_ChatCompletionClientOverhead hands the client a reply at
// once through an in-process transport, so only the client's own work is
// timed; BM_ChatCompletionLoopback sends the same call through the shared
// session to a loopback provider on another thread, for the whole round trip.
#include "core/log/Log.h"
#include "core/queue/SerialQueue.h"
#include "net/LLMConnectionPool.h"
#include "llm/OpenAIChatClient.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QByteArray replyBody
    = R"({"id":"chatcmpl-1","object":"chat.completion","model":"gpt-6-luna","service_tier":"default",)"
      R"("choices":[{"index":0,"message":{"role":"assistant","content":"Could you send me the report by Friday? Thanks.",)"
      R"("refusal":null},"finish_reason":"stop"}],"usage":{"prompt_tokens":1543,"prompt_tokens_details":{"cached_tokens":1280},)"
      R"("completion_tokens":21,"total_tokens":1564}})";

const QString systemPrompt = QString(QStringLiteral("Clean up the dictated text. Keep the meaning. ")).repeated(40);
const QString userText = QStringLiteral("um could you send me the the report by friday thanks");

class ImmediateTransport final : public HttpTransport {
public:
    QCoro::Task<HttpResponseHead> send(HttpRequest, BodyReader reader, CancellationToken) override
    {
        HttpResponseHead head{200, true, {{"Content-Type", "application/json"}, {"openai-processing-ms", "655"}}};
        reader(head, replyBody);
        co_return head;
    }
};

// A keep-alive HTTP/1.1 responder on its own thread.
class LoopbackProvider {
public:
    LoopbackProvider()
        : m_queue(QStringLiteral("bench-loopback"))
    {
        m_queue.sync([this] {
            m_server = new QTcpServer(m_queue.context());
            m_server->listen(QHostAddress::LocalHost, 0);
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    auto buffer = std::make_shared<QByteArray>();
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [socket, buffer] { answer(*socket, *buffer); });
                }
            });
            m_port = m_server->serverPort();
        });
    }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    static void answer(QTcpSocket& socket, QByteArray& buffer)
    {
        buffer += socket.readAll();
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const qsizetype lengthAt = buffer.toLower().indexOf("content-length:");
            const qsizetype length = lengthAt >= 0 && lengthAt < headEnd
                ? buffer.mid(lengthAt + 15, buffer.indexOf('\r', lengthAt) - lengthAt - 15).trimmed().toLongLong()
                : 0;
            if (buffer.size() < headEnd + 4 + length)
                return;
            buffer.remove(0, headEnd + 4 + length);
            socket.write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nopenai-processing-ms: 655\r\nContent-Length: "
                + QByteArray::number(replyBody.size()) + "\r\n\r\n" + replyBody);
        }
    }

    SerialQueue m_queue;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
};

bool runOnce(const OpenAIChatClient& client)
{
    bool done = false;
    bool ok = false;
    auto call = [&]() -> QCoro::Task<void> {
        try {
            auto completion = client.complete({systemPrompt, userText, 512, std::chrono::seconds(30)});
            const QString text = co_await completion;
            ok = !text.isEmpty();
        } catch (...) {
        }
        done = true;
    };
    auto task = call();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return ok;
}

void BM_ChatCompletionClientOverhead(benchmark::State& state)
{
    const OpenAIChatClient client(QStringLiteral("sk-bench"), QStringLiteral("https://api.example.com"),
                                  QStringLiteral("gpt-6-luna"), true, std::make_shared<ImmediateTransport>());
    for (auto _ : state)
        if (!runOnce(client))
            state.SkipWithError("the call failed");
}
BENCHMARK(BM_ChatCompletionClientOverhead)->Unit(benchmark::kMicrosecond);

void BM_ChatCompletionLoopback(benchmark::State& state)
{
    // Made per run, not static: its queue must end while the application exists.
    const LoopbackProvider provider;
    const OpenAIChatClient client(QStringLiteral("sk-bench"), provider.baseURL(), QStringLiteral("gpt-6-luna"), true);
    runOnce(client); // opens the connection
    for (auto _ : state)
        if (!runOnce(client))
            state.SkipWithError("the call failed");
}
BENCHMARK(BM_ChatCompletionLoopback)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    // The call lines go to a scratch log, off stderr and the system log.
    QTemporaryDir folder;
    qputenv("VORLENTIC_LOG_DIR", folder.path().toUtf8());
    qputenv("QT_LOGGING_RULES", "com.vek.vorlentic.app*=false");
    QCoreApplication app(argc, argv);
    Log::directoryPath();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Log::stopFileWriting();
    return 0;
}
