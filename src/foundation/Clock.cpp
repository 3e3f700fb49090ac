#include "foundation/Clock.h"

Clock::~Clock() = default;
