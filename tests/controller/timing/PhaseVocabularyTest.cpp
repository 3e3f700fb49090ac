// The fixed words of the phase-timing line: what errors and cancel reasons
// map to, and that no token can carry anything but letters, digits, ":" and "-".
#include "cleanup/early/PhaseOverlapDecision.h"
#include "controller/timing/PhaseOutcome.h"
#include "controller/timing/PhaseRoute.h"
#include "controller/timing/PhaseSTTStart.h"
#include "controller/timing/PhaseWord.h"
#include "insertion/InsertionError.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"
#include "product/STTError.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// An error of another type that carries an insertion error inside it.
struct WrappingError : std::runtime_error {
    WrappingError()
        : std::runtime_error("wrapped")
    {
    }
    InsertionError inner = InsertionError::noTarget();
};

template <typename E>
std::exception_ptr errorOf(E error)
{
    return std::make_exception_ptr(std::move(error));
}

}

TEST(PhaseVocabularyTest, ErrorsMapToTheirClassAndCardCode)
{
    const struct {
        const char* name;
        std::exception_ptr error;
        FailureClass failure;
        InsertionCardCode card;
    } cases[] = {
        {"speech-to-text", errorOf(STTError::server(u"boom"_s)), FailureClass::stt, InsertionCardCode::other},
        {"model", errorOf(LLMError::badResponse(u"boom"_s)), FailureClass::provider, InsertionCardCode::other},
        {"transport", errorOf(NetworkError(NetworkError::Kind::timedOut)), FailureClass::provider,
         InsertionCardCode::other},
        {"insertion", errorOf(InsertionError::targetChanged()), FailureClass::insertion,
         InsertionCardCode::targetChanged},
        {"wrapped insertion", errorOf(WrappingError()), FailureClass::other, InsertionCardCode::other},
        {"none", nullptr, FailureClass::other, InsertionCardCode::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureClasses::classify(c.error), c.failure) << c.name;
        EXPECT_EQ(InsertionCardCodes::fromError(c.error), c.card) << c.name;
    }
    EXPECT_EQ(PhaseOutcome::failed(FailureClasses::classify(errorOf(WrappingError()))).token(), u"failed-other"_s);
    EXPECT_EQ(InsertionCardCodes::fromLogCode(u"fieldUnreadable"_s), InsertionCardCode::fieldUnreadable);
    EXPECT_EQ(InsertionCardCodes::fromLogCode(u"other"_s), InsertionCardCode::other);
    EXPECT_EQ(InsertionCardCodes::fromLogCode(std::nullopt), InsertionCardCode::other);
}

TEST(PhaseVocabularyTest, CancelReasonsAreComparedExactly)
{
    const std::pair<QString, CancelCode> cases[] = {
        {u"Esc"_s, CancelCode::escape},
        {u"esc"_s, CancelCode::other},
        {u"Cancel"_s, CancelCode::button},
        {u"key chord"_s, CancelCode::keyChord},
        {u"Setup postponed"_s, CancelCode::setup},
        {u"Practice cancelled"_s, CancelCode::setup},
        {u""_s, CancelCode::other},
    };
    for (const auto& [reason, code] : cases)
        EXPECT_EQ(CancelCodes::fromReason(reason), code) << reason.toStdString();
}

TEST(PhaseVocabularyTest, EveryTokenIsAPlainWord)
{
    const QRegularExpression plain(u"^[A-Za-z0-9:\\-]+$"_s);
    QStringList tokens;
    for (const auto& row : EnumTable<InsertionCardCode>::rows)
        tokens << PhaseOutcome::card(row.value).token();
    for (const auto& row : EnumTable<CancelCode>::rows)
        tokens << PhaseOutcome::cancelled(row.value).token();
    for (const auto& row : EnumTable<FailureClass>::rows)
        tokens << PhaseOutcome::failed(row.value).token();
    for (const auto& row : EnumTable<PhaseSTTStart>::rows)
        tokens << phaseWord(row.value);
    for (const auto& row : EnumTable<PhaseRoute>::rows)
        tokens << phaseWord(row.value);
    for (int k = int(PhaseOutcome::Kind::ax); k <= int(PhaseOutcome::Kind::empty); ++k)
        tokens << PhaseOutcome::of(PhaseOutcome::Kind(k)).token();
    for (const QString& token : tokens)
        EXPECT_TRUE(plain.match(token).hasMatch()) << token.toStdString();
    EXPECT_TRUE(tokens.contains(u"fresh-settings"_s));
    EXPECT_TRUE(tokens.contains(u"dryRun"_s));
    EXPECT_EQ(PhaseOverlapDecision({PhaseOverlapKind::speculative, std::nullopt}).token(), u"none"_s);
}

TEST(PhaseVocabularyTest, DeliveredAndOnCard)
{
    using K = PhaseOutcome::Kind;
    EXPECT_TRUE(PhaseOutcome::of(K::prepared).delivered());
    EXPECT_FALSE(PhaseOutcome::of(K::prepared).onCard());
    EXPECT_TRUE(PhaseOutcome::of(K::overtaken).onCard());
    EXPECT_TRUE(PhaseOutcome::card(InsertionCardCode::other).delivered());
    for (const PhaseOutcome& notDelivered :
         {PhaseOutcome::cancelled(CancelCode::escape), PhaseOutcome::failed(FailureClass::stt),
          PhaseOutcome::interrupted(PhaseInterruption::sleep), PhaseOutcome::of(K::empty)})
        EXPECT_FALSE(notDelivered.delivered()) << notDelivered.token().toStdString();
}
