#pragma once
// One decoded answer of the rewrite-check service.
#include <QMap>
#include <QString>
#include <optional>
#include <variant>

struct VynNoulAnswer {
    double probability = 0;
    bool operator==(const VynNoulAnswer&) const = default;
};
struct VynChoiceAnswer {
    QString label;
    QMap<QString, double> probabilities;
    std::optional<double> confidence;
    bool operator==(const VynChoiceAnswer&) const = default;
};
struct VynScoreAnswer {
    double score = 0;
    QMap<QString, double> probabilities;
    std::optional<double> confidence;
    bool operator==(const VynScoreAnswer&) const = default;
};

struct VynAnswer {
    using Noul = VynNoulAnswer;
    using Choice = VynChoiceAnswer;
    using Score = VynScoreAnswer;

    std::variant<Noul, Choice, Score> value;

    // The probability of a yes/no answer; none for the other kinds.
    std::optional<double> noulValue() const
    {
        if (const auto* noul = std::get_if<Noul>(&value))
            return noul->probability;
        return std::nullopt;
    }

    bool operator==(const VynAnswer&) const = default;
};
