#include "cli/TranslationKitCommand.h"

#include "cleanup/translation/TranslationEvalKit.h"
#include "cli/StandardStreams.h"

namespace TranslationKitCommand {

bool runOnStandardStreams()
{
    const QByteArray input = StandardStreams::readInput(TranslationEvalKit::maxInputBytes);
    return TranslationEvalKit::run(input, {&StandardStreams::writeOut, &StandardStreams::writeErr});
}

}
