#include "cli/StandardStreams.h"

#include <cstdio>

namespace {

void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

}

namespace StandardStreams {

void writeOut(const QByteArray& bytes)
{
    write(stdout, bytes);
}

void writeErr(const QByteArray& bytes)
{
    write(stderr, bytes);
}

void out(const QString& line)
{
    write(stdout, (line + QLatin1Char('\n')).toUtf8());
}

void err(const QString& line)
{
    write(stderr, (line + QLatin1Char('\n')).toUtf8());
}

QByteArray readInput(qsizetype limit)
{
    QByteArray input;
    char buffer[65536];
    for (;;) {
        const size_t read = std::fread(buffer, 1, sizeof buffer, stdin);
        if (read > 0)
            input.append(buffer, qsizetype(read));
        if (read < sizeof buffer || input.size() > limit)
            break;
    }
    return input;
}

}
