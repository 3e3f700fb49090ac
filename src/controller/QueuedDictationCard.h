#pragma once
// The result of an earlier dictation that waits for the overlay bar while a
// later one uses it. The controller keeps its queue sorted by sequence.
#include "insertion/InsertionTarget.h"
#include "overlay/model/OverlayState.h"

#include <QString>
#include <memory>
#include <optional>

class DurableSTTSession;

struct QueuedDictationCard {
    // Where the text can still be typed when the user returns to its application.
    struct Delivery {
        InsertionTarget target;
        bool smartSpacing = false;
        bool dryRun = false;
        // The reason line shown when the delivery is dropped.
        QString copyOnlyReason;
    };

    int sequence = 0;
    OverlayState state;
    // Why the text was not typed (result cards).
    QString reason;
    QString statusLine;
    std::optional<QString> errorMessage;
    // Kept with a result card so that Retry and Copy still work.
    std::shared_ptr<DurableSTTSession> recording;
    bool requiresRecovery = false;
    // Folder of the saved recording, enabling Retry.
    std::optional<QString> retryURL;
    std::optional<Delivery> delivery;

    // The card as copy only: without its delivery, saying why.
    QueuedDictationCard withoutDelivery() const
    {
        if (!delivery)
            return *this;
        QueuedDictationCard card = *this;
        card.reason = delivery->copyOnlyReason;
        card.delivery.reset();
        return card;
    }
};
