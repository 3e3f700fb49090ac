#pragma once
// Records the paste chords a test's code posts; can refuse them.
#include "platform/SyntheticKeyboard.h"

#include <QList>
#include <functional>

class FakeSyntheticKeyboard final : public SyntheticKeyboard {
public:
    bool refuse = false;
    QList<std::optional<qint32>> posted;
    std::function<void()> onPost;

    bool postPaste(std::optional<qint32> processIdentifier, QString* failure = nullptr) override
    {
        if (refuse) {
            if (failure)
                *failure = QStringLiteral("refused by the test");
            return false;
        }
        posted.append(processIdentifier);
        if (onPost)
            onPost();
        return true;
    }
};
