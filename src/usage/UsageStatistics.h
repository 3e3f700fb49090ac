#pragma once
// The two counting rules every usage figure shares: which speech-to-text
// engines stand for real use, and how many words a text has.
#include <QString>

namespace UsageStatistics {

// The assumed typing speed the time saved is measured against.
inline constexpr double defaultTypingWordsPerMinute = 45.0;

// False for a name without letters and for one with a token (split at every
// character that is neither a letter nor a number) such as "test", "mock" or
// "fixture": "gpt-live-transcribe" counts, "mock-pro" does not.
bool isUsageEngine(const QString& engine);

// The words ICU's word boundaries find: letters, numbers, kana and
// ideographs (Chinese is split into its words); punctuation, white space
// and emoji are no words.
qint64 wordCount(const QString& text);

}
