#pragma once
// A two-way link to a meeting's export details held by their owner: the
// details form reads them when it opens and writes every keystroke back.
// The owner decides whether a write still counts.
#include "meeting/export/MeetingExportDetails.h"

#include <functional>

struct MeetingExportDetailsBinding {
    std::function<MeetingExportDetails()> read;
    std::function<void(const MeetingExportDetails&)> write;
};
