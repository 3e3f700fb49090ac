// The translation target and its favourites: the number keys reach the
// favourites only while a translation records, a stale number changes
// nothing, and a chosen target is remembered and shown at once.
#include "controller/translation/TranslationTargets.h"

#include "core/store/InMemoryDefaults.h"
#include "overlay/model/OverlayModel.h"
#include "product/Settings.h"
#include "product/TranslationLanguage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TranslationTargetsTest : public ::testing::Test {
protected:
    TranslationTargetsTest()
        : settings(std::make_shared<InMemoryDefaults>())
        , targets(settings, overlay)
    {
        settings.setTranslationFavorites({u"de"_s, u"ja"_s, u"fr"_s});
    }

    Settings settings;
    OverlayModel overlay;
    TranslationTargets targets;
};

TEST_F(TranslationTargetsTest, NumberKeysReachTheFavouritesOnlyWhileTranslating)
{
    EXPECT_EQ(targets.slotCount(false), 0) << "at rest the number keys reach the focused application";
    EXPECT_EQ(targets.slotCount(true), 3);
    const struct {
        int key;
        bool translating;
        std::optional<QString> code;
    } cases[] = {
        {2, true, u"ja"_s},      {1, true, u"de"_s},
        {3, true, u"fr"_s},      {4, true, std::nullopt}, // past the favourites: a stale chip or key
        {0, true, std::nullopt}, {2, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(targets.favorite(c.key, c.translating), c.code) << c.key << " " << c.translating;

    settings.setTranslationFavorites({});
    EXPECT_EQ(targets.slotCount(true), 0) << "without favourites no key is taken";
}

TEST_F(TranslationTargetsTest, AChosenTargetIsRememberedAndShownAtOnce)
{
    targets.showTranslating();
    EXPECT_TRUE(overlay.translating());
    EXPECT_EQ(overlay.quickTargets().size(), 3);
    EXPECT_EQ(overlay.quickTargets()[1], TranslationLanguage::find(u"ja"_s));

    targets.choose(*targets.favorite(2, true));
    EXPECT_EQ(settings.translationLanguage(), u"ja"_s);
    EXPECT_EQ(overlay.targetCode(), u"ja"_s);
    EXPECT_EQ(overlay.targetLanguage(), TranslationLanguage::find(u"ja"_s).native);
    EXPECT_EQ(targets.statusLine(), u"Listening \u2014 translating to "_s + TranslationLanguage::find(u"ja"_s).native);

    // A code no target has is kept, under the first target's name.
    targets.choose(u"xx"_s);
    EXPECT_EQ(settings.translationLanguage(), u"xx"_s);
    EXPECT_EQ(overlay.targetCode(), u"xx"_s);
    EXPECT_EQ(overlay.targetLanguage(), TranslationLanguage::all().first().native);
}

}
