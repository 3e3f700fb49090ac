#pragma once
// One question to the rewrite-check service: the kind of answer wanted, what
// to judge, and optionally what the possible answers mean.
#include "core/EnumTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

struct VynQuestion {
    // Stored and sent by its raw text.
    enum class Kind { noul, choice, score };

    Kind kind = Kind::noul;
    QJsonValue instructions;
    std::optional<QJsonValue> criteria;

    static QString rawValue(Kind kind);
    // A text other than the three raw values makes no kind.
    static std::optional<Kind> kindFromRaw(const QString& raw);

    // Criteria {"true": yes, "false": no}, each member only when given; none
    // when both are absent.
    static VynQuestion noul(const QJsonValue& instructions, std::optional<QJsonValue> yes = {},
                            std::optional<QJsonValue> no = {});
    // An option without a description carries null.
    static VynQuestion choice(const QJsonValue& instructions, const QJsonObject& options);
    static VynQuestion score(const QJsonValue& instructions, const QJsonArray& levels);

    // {"type", "instructions"[, "criteria"]}
    QJsonObject json() const;

    bool operator==(const VynQuestion&) const = default;
};

struct VynQuestionKindRow {
    VynQuestion::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<VynQuestion::Kind> {
    static constexpr std::array<VynQuestionKindRow, 3> rows{{
        {VynQuestion::Kind::noul, u"noul"},
        {VynQuestion::Kind::choice, u"choice"},
        {VynQuestion::Kind::score, u"score"},
    }};
};
static_assert(enumRowsInDeclarationOrder<VynQuestion::Kind>());
