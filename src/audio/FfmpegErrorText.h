#pragma once
// FFmpeg's own description of one of its error codes, for error messages.
#include <QString>

QString ffmpegErrorText(int code);
