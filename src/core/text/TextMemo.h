#pragma once
// The last few results of a pure function of one text, kept per thread.
// The guards of one dictation ask the same analysis of the same text many
// times over (its literal ranges, its spoken addresses written out, its
// spoken corrections resolved); with a memo in front of such a function the
// text is analysed once and every later caller gets the same result. Keys
// are compared by content, so a text changed in place is never mistaken for
// the one it was.
#include <QString>
#include <array>
#include <utility>

template <typename Result, size_t Capacity = 4>
class TextMemo {
public:
    // The result for `text`, from `compute()` the first time it is asked.
    template <typename Compute>
    Result get(const QString& text, Compute&& compute)
    {
        for (const Entry& entry : m_entries) {
            if (entry.filled && entry.text == text)
                return entry.result;
        }
        Result result = std::forward<Compute>(compute)();
        Entry& slot = m_entries[m_next];
        m_next = (m_next + 1) % Capacity;
        slot = Entry{text, result, true};
        return result;
    }

private:
    struct Entry {
        QString text;
        Result result{};
        bool filled = false;
    };
    std::array<Entry, Capacity> m_entries;
    size_t m_next = 0;
};
