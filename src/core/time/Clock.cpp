#include "core/time/Clock.h"

Clock::~Clock() = default;
