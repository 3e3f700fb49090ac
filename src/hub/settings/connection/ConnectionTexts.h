#pragma once
// The English texts the connection layouts share.
#include <QString>

namespace ConnectionTexts {

inline const QString dataFlow = QStringLiteral(
    "Transcription audio goes to OpenAI using access issued by Talvenora. Rewriting goes through the Talvenora "
    "service. History and recovery recordings stay on this computer.");
inline const QString signedOutLine
    = QStringLiteral("Sign in or create an account to dictate. No provider API key is needed.");
inline const QString personalKeys = QStringLiteral("Use personal provider keys");
inline const QString freeService = QStringLiteral("Free service");
inline const QString ownKey = QStringLiteral("Use my own API key");
inline const QString ownKeyTitle = QStringLiteral("Use your own API key");
inline const QString ownKeyHelp = QStringLiteral(
    "Add an OpenAI API key below and choose Save. This release connects directly to your provider, which bills "
    "usage to your account.");
inline const QString hostedUsage = QStringLiteral(
    "Uses OpenAI for transcription and GPT-6 Luna for rewriting and translation. Usage limits keep the free beta "
    "available to everyone.");
inline const QString checkConnection = QStringLiteral("Check connection");
inline const QString textModel = QStringLiteral("Text model");
inline const QString textModelHelp = QStringLiteral("Used for cleanup, Full rewrite and translation.");
inline const QString autoNote
    = QStringLiteral("Auto uses Claude Sonnet 5 with an Anthropic key; otherwise GPT-6 Luna with your OpenAI key.");
inline const QString openAIHelp = QStringLiteral("Audio and text are sent to OpenAI when you dictate.");
inline const QString otherKeyHelp = QStringLiteral("Used by your existing connection.");

}
