#pragma once
// The speech-to-text engine the user chose.
#include "core/EnumTable.h"

enum class STTEngine { openAILive, openAIPost, assemblyAI };

struct STTEngineRow {
    STTEngine value;
    QStringView raw;
    QStringView title;
    QStringView shortTitle;
    QStringView providerName;
    QStringView keychainAccount; // account of the provider's API key in the key store
    double sampleRate; // PCM samples per second the engine expects
};

template <>
struct EnumTable<STTEngine> {
    static constexpr std::array<STTEngineRow, 3> rows{{
        {STTEngine::openAILive, u"openai-live", u"Shows text while you speak", u"OpenAI live", u"OpenAI", u"openai",
         24000.0},
        {STTEngine::openAIPost, u"openai-post", u"Most accurate (recommended)", u"OpenAI post", u"OpenAI", u"openai",
         24000.0},
        {STTEngine::assemblyAI, u"assemblyai",
         u"AssemblyAI Universal-3.5 Pro Realtime \u2014 strongest on mixed \u4e2d/English", u"AssemblyAI",
         u"AssemblyAI", u"assemblyai", 16000.0},
    }};
};
static_assert(enumRowsInDeclarationOrder<STTEngine>());

inline QString shortTitle(STTEngine e)
{
    return enumRow(e).shortTitle.toString();
}
inline QString providerName(STTEngine e)
{
    return enumRow(e).providerName.toString();
}
inline QString keychainAccount(STTEngine e)
{
    return enumRow(e).keychainAccount.toString();
}
inline double sampleRate(STTEngine e)
{
    return enumRow(e).sampleRate;
}
