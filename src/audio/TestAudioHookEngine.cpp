#include "audio/TestAudioHookEngine.h"

#include "audio/TestAudioClipQueue.h"
#include "audio/TestAudioFileEngine.h"
#include "audio/TestAudioFiles.h"

#include <QStringList>

namespace TestAudioHook {

std::unique_ptr<AudioCaptureEngine> makeEngine(const QHash<QString, QString>& environment,
                                               std::function<void(const QString&)> log, TestAudioClip::Loader load,
                                               Clock& clock)
{
    const std::optional<Configuration> config = configuration(environment);
    if (!config)
        return nullptr;
    QStringList sources;
    if (config->control)
        sources << QStringLiteral("next-file");
    if (config->directory)
        sources << QStringLiteral("folder");
    if (config->file)
        sources << QStringLiteral("file");
    log(QStringLiteral("test audio: hook active (%1); the microphone is not used")
            .arg(sources.join(QLatin1String(", "))));
    auto queue = std::make_shared<TestAudioClipQueue>(*config, log);
    return std::make_unique<TestAudioFileEngine>(
        log, clock, true, [queue] { return queue->nextClipURL(); }, std::move(load));
}

}
