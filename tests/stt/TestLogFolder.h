#pragma once
// The engines log; this executable sends the process log to a temporary
// folder before any test runs, so no test writes the user's real log, and
// lets a test read back what was logged.
#include <QByteArray>

namespace TestLogFolder {
// Every line logged so far (after flushing the log's queue).
QByteArray contents();
}
