#pragma once
// Lets an outside evaluation script exercise the translator's pieces without
// this program calling a model: for a JSON array of operations it plans the
// requests the translator would send ("plan"), judges one model answer the
// way the translator does ("check") or joins translated sections ("finish"),
// and answers with one JSON array.
#include <QByteArray>
#include <QJsonObject>
#include <functional>

namespace TranslationEvalKit {

// Input larger than this is refused as a whole: a plan repeats both system
// prompts for every section, so its answer grows several times faster than
// its input.
inline constexpr qsizetype maxInputBytes = 16 * 1024 * 1024;

QJsonObject evaluate(const QJsonObject& operation);

struct Streams {
    std::function<void(const QByteArray&)> out;
    std::function<void(const QByteArray&)> err;
};
// Answers `input`; true when every operation succeeded.
bool run(const QByteArray& input, const Streams& streams);

} // namespace TranslationEvalKit
