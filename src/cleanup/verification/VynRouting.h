#pragma once
// Whether one section of a full-rewrite dictation may be offered to the
// rewrite-check service's edit router at all. Only sections that the local
// rules already consider clean qualify; everything in which the rules see
// work (lists, corrections, letters, fillers, commands, addresses, missing
// punctuation) stays with the model. Cheap, local, no request.
#include "cleanup/prompts/CleanupContext.h"

#include <QString>

namespace VynRouting {
bool eligible(const QString& source, const CleanupContext& context);
}
