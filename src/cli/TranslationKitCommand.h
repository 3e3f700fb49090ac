#pragma once
// `--translation-kit`: the translator's evaluation operations for a JSON
// array read from standard input, answered on standard output.

namespace TranslationKitCommand {
// Reads standard input to its end (or past the kit's size limit) and answers
// on the standard streams; true when every operation succeeded.
bool runOnStandardStreams();
}
