#pragma once
// The language model used for cleanup. Every raw value but "auto" is the
// model identifier sent to the provider. `automatic` is stored as "auto"
// (the case cannot carry that name in C++).
#include "core/EnumTable.h"

enum class CleanupModel { automatic, sonnet5, haiku45, luna6, luna };

struct CleanupModelRow {
    CleanupModel value;
    QStringView raw;
    QStringView title;
    QStringView shortTitle;
};

template <>
struct EnumTable<CleanupModel> {
    static constexpr std::array<CleanupModelRow, 5> rows{{
        {CleanupModel::automatic, u"auto",
         u"Auto \u2014 Claude Sonnet 5 when an Anthropic key is saved, otherwise GPT-6 Luna with the OpenAI key",
         u"Auto"},
        {CleanupModel::sonnet5, u"claude-sonnet-5", u"Claude Sonnet 5 (Anthropic) \u2014 best judgement",
         u"Claude Sonnet 5"},
        {CleanupModel::haiku45, u"claude-haiku-4-5", u"Claude Haiku 4.5 (Anthropic) \u2014 fastest Claude",
         u"Claude Haiku 4.5"},
        {CleanupModel::luna6, u"gpt-6-luna", u"GPT-6 Luna (OpenAI) \u2014 fast and efficient", u"GPT-6 Luna"},
        {CleanupModel::luna, u"gpt-5.6-luna", u"GPT-5.6 Luna (OpenAI) \u2014 legacy", u"GPT-5.6 Luna (legacy)"},
    }};
};
static_assert(enumRowsInDeclarationOrder<CleanupModel>());

inline QString shortTitle(CleanupModel e)
{
    return enumRow(e).shortTitle.toString();
}

// `automatic` becomes Sonnet 5 with an Anthropic key, GPT-6 Luna without;
// every other case is itself.
CleanupModel resolved(CleanupModel e, bool hasAnthropicKey);
// As above, asking the key store (only for `automatic`).
CleanupModel resolved(CleanupModel e);
bool isAnthropic(CleanupModel e);
QString keychainAccount(CleanupModel e);
QString providerName(CleanupModel e);
