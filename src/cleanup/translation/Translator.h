#pragma once
// Translation mode: a dictation is not cleaned but translated into the
// user's target language. Long transcripts are cut into sections, each is
// asked of the model once, checked by the translation guard and retried
// once with the target's stronger rule when the check fails. A section that
// still fails ends the whole translation with an error that tells the user
// the untranslated transcript is kept (keeping it is the caller's task).
#include "llm/LLMCallContext.h"
#include "llm/LLMClient.h"
#include "product/TranslationLanguage.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class Settings;

namespace Translator {

struct Translation {
    QString text;
    QString clientName; // the name of the model client that translated
};

// A request is never given less time than this.
inline constexpr std::chrono::seconds minimumRequestTimeout{15};

QString system(const TranslationLanguage& target, const QStringList& dictionary, bool retry);
QString user(const QString& transcript);
// The sections the transcript is sent in, spoken addresses written out.
QStringList sections(const QString& transcript);

// The model client comes from the caller, which knows the client factory;
// a missing one is LLMError::notConfigured. The settings' dictionary terms
// are read before the first request. Throws the client's and the
// cancellation's errors unchanged, and LLMError::badResponse when a section
// fails its checks after the retry or changes an e-mail address.
QCoro::Task<Translation> translate(QString text, TranslationLanguage target, const Settings& settings,
                                   std::chrono::duration<double> timeout, std::shared_ptr<const LLMClient> client,
                                   LLMCallContext context = {});

}
