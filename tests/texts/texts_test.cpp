// The texts as the programs ask for them: the choice of language as gettext makes it, Fill's
// places, and the Russian texts left exactly as the code writes them.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace lp::texts {
namespace {

class Texts : public ::testing::Test {
protected:
    void TearDown() override { UseLanguage(kSourceLanguage); }
};

TEST_F(Texts, ChoosesTheLanguageAsGettextDoes) {
    struct {
        const char *lcAll, *lcMessages, *lang, *language;
        const char* chosen;
    } const cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "ru"},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, "en"},
        {nullptr, nullptr, "en_GB", nullptr, "en"},
        {nullptr, nullptr, "en", nullptr, "en"},
        {nullptr, nullptr, "ru_RU.UTF-8", nullptr, "ru"},
        {nullptr, nullptr, "C", nullptr, "ru"},
        {nullptr, nullptr, "POSIX", nullptr, "ru"},
        {nullptr, nullptr, "C.UTF-8", nullptr, "ru"},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, "ru"},  // no catalog: the code's own texts
        // LC_ALL before LC_MESSAGES before LANG; an empty value counts as unset.
        {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", nullptr, "ru"},
        {"", "en_US.UTF-8", "ru_RU.UTF-8", nullptr, "en"},
        {nullptr, "", "en_US.UTF-8", nullptr, "en"},
        // LANGUAGE lists languages in order of preference, the first with a catalog wins...
        {nullptr, nullptr, "ru_RU.UTF-8", "de:en_GB:ru", "en"},
        {nullptr, nullptr, "en_US.UTF-8", "ru", "ru"},
        {nullptr, nullptr, "en_US.UTF-8", "de:fr", "en"},
        {nullptr, nullptr, "en_US.UTF-8", "::", "en"},
        // ...except under the C locale, where gettext ignores it.
        {nullptr, nullptr, "C", "en", "ru"},
        {"C", nullptr, "en_US.UTF-8", "en", "ru"},
        {nullptr, nullptr, "sr_RS@latin", nullptr, "ru"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfEnvironment(c.lcAll, c.lcMessages, c.lang, c.language), c.chosen)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-") << " " << (c.language ? c.language : "-");
}

TEST_F(Texts, FillsTheNumberedPlaces) {
    EXPECT_EQ(Fill("Шаг %1 из %2", {"3", "7"}), "Шаг 3 из 7");
    EXPECT_EQ(Fill("%2, then %1", {"a", "b"}), "b, then a");
    EXPECT_EQ(Fill("%1%1", {"x"}), "xx");
    EXPECT_EQ(Fill("10 % и %3", {"a"}), "10 % и %3") << "a place without a value stays";
    EXPECT_EQ(Fill("%", {}), "%");
    EXPECT_EQ(Fill("%1", {"%2"}), "%2") << "a value is not filled again";
}

TEST_F(Texts, RussianIsTheCodesOwnText) {
    ASSERT_TRUE(UseLanguage("ru"));
    EXPECT_TRUE(IsSourceLanguage());
    const char* text = "План оптимален";
    EXPECT_EQ(Tr(text), text) << "the very same pointer: no copy, no lookup";
    EXPECT_EQ(TrCtx("меню", text), text);
    EXPECT_FALSE(UseLanguage("xx"));
    EXPECT_EQ(CurrentLanguage(), "ru") << "an unknown language leaves the choice as it was";
    EXPECT_EQ(AvailableLanguages().front(), "ru");
}

TEST_F(Texts, RussianPluralsByTheUsualRule) {
    struct {
        unsigned long n;
        const char* form;
    } const cases[] = {{1, "one"},   {2, "few"},   {4, "few"},    {5, "many"},
                       {11, "many"}, {12, "many"}, {14, "many"},  {21, "one"},
                       {22, "few"},  {0, "many"},  {111, "many"}, {101, "one"}};
    for (const auto& c : cases) EXPECT_STREQ(TrN(c.n, "one", "few", "many"), c.form) << c.n;
}

}  // namespace
}  // namespace lp::texts
