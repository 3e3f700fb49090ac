// One accessibility insertion of 200 characters into the text-field test
// application (key-down capture, decision, write, read-back), and the
// clipboard snapshot of a 5 MB image plus text, both over the real desktop.
// Run inside the private desktop scripts/start-test-desktop starts
// (VORLENTIC_TEST_DISPLAY set); the test application is started here.
#include "core/time/LiveClock.h"
#include "insertion/ClipboardPaste.h"
#include "insertion/InsertionPlatform.h"
#include "insertion/TargetCapture.h"
#include "insertion/TextInserter.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldTargetProcess.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <iostream>

namespace {
TextFieldTargetProcess* target = nullptr;

void BM_AccessibilityInsertion200(benchmark::State& state)
{
    const InsertionPlatform platform = InsertionPlatform::live();
    const QString text = QString(QStringLiteral("Dictated words land here. ")).repeated(8).left(200);
    for (auto _ : state) {
        state.PauseTiming();
        target->set(QStringLiteral("text"), QString(), 0);
        target->command("focus text");
        state.ResumeTiming();
        const auto keyDown = TextInserter::captureRecordingTarget(platform);
        InsertionOptions options;
        options.expectedTarget = keyDown;
        TextInserter::insert(text, options, platform);
        const auto back = platform.accessibility->read(*keyDown.element, AccessibilityNames::value).as<QString>();
        if (back != text)
            state.SkipWithError("the field did not hold the text");
    }
}
BENCHMARK(BM_AccessibilityInsertion200)
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ClipboardSnapshot5MBImage(benchmark::State& state)
{
    QByteArray image(5 * 1024 * 1024, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 131) & 0xff);
    target->command("copy image/png " + image.toBase64() + " text/plain " + QByteArray("caption").toBase64());
    Pasteboard& board = Pasteboard::general();
    pumpUntil([&] {
        const auto items = board.types();
        return !items.isEmpty() && items.front().contains(QStringLiteral("image/png"));
    });
    int refused = 0;
    for (auto _ : state) {
        // Refusals are counted, not skipped: the time a refusal takes matters as well.
        if (!TextInserter::snapshotClipboard(board, LiveClock::shared()))
            ++refused;
    }
    state.counters["refused"] = refused;
}
BENCHMARK(BM_ClipboardSnapshot5MBImage)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}

int main(int argc, char** argv)
{
    const QByteArray display = qgetenv("VORLENTIC_TEST_DISPLAY");
    if (display.isEmpty()) {
        std::cerr << "bench_insertion: run it inside the private test desktop (scripts/start-test-desktop)\n";
        return 1;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TextFieldTargetProcess process;
    QString failure;
    if (!process.start(QStringLiteral(VORLENTIC_TEXT_FIELD_TARGET), &failure)) {
        std::cerr << "bench_insertion: " << failure.toStdString() << "\n";
        return 1;
    }
    target = &process;
    pumpUntil(
        [&] {
            const auto front = Workspace::shared().frontmostApplication();
            return front && front->processIdentifier == process.pid()
                && Accessibility::shared().applicationElement(process.pid());
        },
        std::chrono::seconds(10));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
