#pragma once
// The texts of the cleanup benchmarks: a few sentences said again and
// again, and the varied dictation of bench/data (one utterance a line, with
// numbers, addresses, quotes, lists, French and Chinese mixed with English).
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace DictationTexts {
inline QStringList utterances()
{
    QFile file(QStringLiteral(VORLENTIC_BENCH_DATA "/varied-dictation.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", VORLENTIC_BENCH_DATA "/varied-dictation.txt");
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The utterances one after another from `first` on, repeated as needed,
// cut at `words` words (runs of text between spaces).
inline QString text(int words, qsizetype first = 0)
{
    const QStringList lines = utterances();
    QStringList out;
    for (qsizetype i = first; out.size() < words; ++i)
        out += lines[i % lines.size()].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return out.mid(0, words).join(QLatin1Char(' '));
}

// Six texts of `words` words that start at different utterances. The rules
// keep what they found for the last few texts they saw, as they do within
// one dictation; a benchmark turning through these pays for every text as
// a new dictation does.
inline QStringList texts(int words)
{
    QStringList out;
    for (qsizetype first = 0; first < 6; ++first)
        out << text(words, first * 7);
    return out;
}

// Six transcripts of `words` words made of `sentences` said again and
// again, each opening with another sentence.
inline QStringList repeated(const QStringList& sentences, int words = 1000)
{
    QStringList texts;
    for (qsizetype first = 0; first < 6; ++first) {
        QStringList out;
        for (qsizetype i = first; out.size() < words; ++i)
            out += sentences[i % sentences.size()].split(QLatin1Char(' '));
        texts << out.mid(0, words).join(QLatin1Char(' '));
    }
    return texts;
}

// The "min" statistic of repeated runs.
inline double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}
}
