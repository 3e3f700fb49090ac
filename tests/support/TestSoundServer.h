#pragma once
// The live audio tests talk to the private PulseAudio server scripts/test
// starts (with a 440 Hz test source) and find through PULSE_SERVER. Run
// outside it, they skip instead of touching the user's own sound server.
#include <QtGlobal>
#include <gtest/gtest.h>

// A macro because GTEST_SKIP must return from the test body itself.
#define SKIP_WITHOUT_TEST_SOUND_SERVER()                                                                               \
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))                                                                   \
    GTEST_SKIP() << "PULSE_SERVER is not set: scripts/test starts a private PulseAudio server with a 440 Hz source; "  \
                    "run the tests through it"
