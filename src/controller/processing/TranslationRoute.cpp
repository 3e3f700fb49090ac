#include "controller/processing/TranslationRoute.h"

#include "cleanup/rules/AppCategory.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/translation/Translator.h"
#include "core/error/ErrorText.h"
#include "core/log/Log.h"
#include "core/text/TextUtils.h"
#include "product/LLMError.h"
#include "product/Replacements.h"
#include "product/Settings.h"

namespace TranslationRoute {
namespace {
// Words went in and nothing came out: a failure, never a silent end.
std::exception_ptr emptyTranslation()
{
    return std::make_exception_ptr(
        LLMError::badResponse(QStringLiteral("The translation came back empty. The original transcript was kept.")));
}
}

const TranslationLanguage& target(const std::optional<QString>& jobTarget, const Settings& settings)
{
    return TranslationLanguage::find(jobTarget.value_or(settings.translationLanguage()));
}

std::chrono::duration<double> timeout(const Settings& settings)
{
    return std::max(std::chrono::duration<double>(settings.llmTimeout()),
                    std::chrono::duration<double>(minimumTimeout));
}

QCoro::Task<std::optional<TranscriptRoutes::Text>> run(Input input, const Settings& settings,
                                                       std::function<bool()> owned, CancellationToken token)
{
    const QString spoken = Replacements::apply(settings.replacements(), input.raw);
    LLMCallContext context;
    context.cancellation = token;
    std::exception_ptr failure;
    try {
        auto translating
            = Translator::translate(spoken, input.target, settings, timeout(settings), input.client, context);
        const Translator::Translation translation = co_await translating;
        const QString text = LocalCleanup::normalize(translation.text, input.cjkSpacing, false);
        if (text.trimmed().isEmpty() && !input.raw.trimmed().isEmpty()) {
            failure = emptyTranslation();
        } else {
            Log::info(QStringLiteral("Translation completed (") + input.target.code + QStringLiteral(", ")
                      + QString::number(TextUtils::graphemeCount(text)) + QStringLiteral(" characters)"));
            co_return TranscriptRoutes::Text{text, true,
                                             QStringLiteral("translated to ") + input.target.code
                                                 + QStringLiteral(" with ") + translation.clientName,
                                             std::nullopt};
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.isCancelled() || !owned())
        co_return std::nullopt;
    const QString message = ErrorText::userTextOf(failure);
    Log::warn(QStringLiteral("Translation failed (") + message + QStringLiteral("); typing the original"));
    const bool literal = AppCategories::isLiteral(AppCategories::fromBundleID(input.bundleID));
    co_return TranscriptRoutes::Text{LocalCleanup::normalize(input.raw, input.cjkSpacing, literal), false,
                                     QStringLiteral("translation failed"), message};
}
}
