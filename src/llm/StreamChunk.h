#pragma once
// What the verifier stream parser needs to know of one chat-completion chunk.
// scan() reads it straight from the JSON text, which keeps a stream at its
// byte limit within its time budget; it gives up (nothing) on anything it
// does not fully understand (a syntax error, a usage object, a repeated
// member, an unusual number), and the chunk is then read with QJsonDocument
// through fromJson(), which yields the same facts.
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <optional>

struct StreamChunk {
    enum class Kind { absent, null, string, other };
    struct Field {
        Kind kind = Kind::absent;
        QString text; // when a string
    };

    // Not an object, an "error" member, or "choices" not a list of objects.
    bool malformed = false;
    std::optional<QJsonObject> usage;
    std::optional<QString> serviceTier;
    int choiceCount = 0;
    // Of the first choice: "index" is the integer 0 and "delta" an object.
    bool choiceShapeOK = false;
    Field refusal;
    bool toolCall = false; // "tool_calls" or "function_call", whatever its value
    Field content;
    Field finishReason;

    static std::optional<StreamChunk> scan(QByteArrayView json);
    // The facts of a parsed document; `valid` false for text that is not a JSON object.
    static StreamChunk fromJson(const QJsonObject& object, bool valid);
};
