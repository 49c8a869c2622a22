// The PO reader and the plural rules: what translators' tools write is read, and a catalog with a
// fault is refused with the line it is on rather than read wrongly.
#include "texts/po_catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace lp::texts {
namespace {

// The entry whose msgid is empty is the header: Parse keeps its msgstr, joined from the quoted
// lines, as the header text and not among the entries. Each case that needs Polish plurals has to
// start from it, since the forms are counted against nplurals.
constexpr const char* kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: pl\\n\"\n"
    "\"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);\\n\"\n\n";

TEST(PoCatalog, ReadsWhatTheToolsWrite) {
    const std::string text = std::string(kHeader) +
                             "# a translator's comment\n"
                             "#. where it is shown\n"
                             "#: quarvex/run/results_run.cpp:15\n"
                             "msgid \"Шаг %1\"\n"
                             "msgstr \"Krok %1\"\n\n"
                             "msgctxt \"меню\"\n"
                             "msgid \"Файл\"\n"
                             "msgstr \"Plik\"\n\n"
                             "msgid \"\"\n"
                             "\"Две строки\\n\"\n"
                             "\"и кавычка \\\"\"\n"
                             "msgstr \"Dwa wiersze\\n\"\n"
                             "\"i cudzysłów \\\"\"\n\n"
                             "#, fuzzy\n"
                             "msgid \"Догадка\"\n"
                             "msgstr \"Zgadywanie\"\n\n"
                             "msgid \"Пусто\"\n"
                             "msgstr \"\"\n\n"
                             "msgid \"%1 шаг\"\n"
                             "msgid_plural \"%1 шагов\"\n"
                             "msgstr[0] \"%1 krok\"\n"
                             "msgstr[1] \"%1 kroki\"\n"
                             "msgstr[2] \"%1 kroków\"\n\n"
                             "#~ msgid \"Старое\"\n"
                             "#~ msgstr \"Stare\"\n";
    std::string error;
    auto catalog = CPoCatalog::Parse(text, &error);
    ASSERT_TRUE(catalog) << error;
    EXPECT_EQ(catalog->HeaderField("Language"), "pl");
    EXPECT_EQ(catalog->PluralCount(), 3u);
    // The header is kept apart and the "#~" lines are skipped as comments, while the fuzzy and the
    // empty entry are stored and refused only at lookup.
    EXPECT_EQ(catalog->Entries().size(), 6u);

    auto find = [&](const char* context, const char* source) {
        const std::string* found = catalog->Find(context, source);
        return found ? *found : std::string("<none>");
    };
    EXPECT_EQ(find("", "Шаг %1"), "Krok %1");
    EXPECT_EQ(find("меню", "Файл"), "Plik");
    EXPECT_EQ(find("", "Файл"), "<none>") << "a context tells entries apart";
    // The key is the joined and unescaped text, so a lookup uses the string as a program holds it,
    // with a real line break and a bare quote.
    EXPECT_EQ(find("", "Две строки\nи кавычка \""), "Dwa wiersze\ni cudzysłów \"");
    EXPECT_EQ(find("", "Догадка"), "<none>") << "a fuzzy entry is a guess, not used";
    EXPECT_EQ(find("", "Пусто"), "<none>") << "an empty translation is no translation";
    EXPECT_EQ(find("", "Старое"), "<none>") << "obsolete entries are not read";

    // 12 and 22 both end in 2 and part only by n%100: 12 is neither below 10 nor from 20 up and
    // gets form 2, while 22 gets form 1. 0 fails each test and falls through to form 2.
    struct {
        unsigned long n;
        const char* form;
    } const plurals[] = {{1, "%1 krok"},    {2, "%1 kroki"},  {4, "%1 kroki"},   {5, "%1 kroków"},
                         {12, "%1 kroków"}, {22, "%1 kroki"}, {25, "%1 kroków"}, {0, "%1 kroków"}};
    for (const auto& c : plurals) {
        const std::string* found = catalog->FindPlural("", "%1 шаг", "%1 шагов", c.n);
        ASSERT_NE(found, nullptr) << c.n;
        EXPECT_EQ(*found, c.form) << c.n;
    }
    EXPECT_EQ(catalog->FindPlural("", "%1 шаг", "%1 шага", 2), nullptr)
        << "the plural source must match too";
}

TEST(PoCatalog, RefusesFaultsWithTheirLine) {
    struct {
        const char* name;
        std::string text;
        const char* error;
    } const cases[] = {
        {"msgstr alone", "msgstr \"x\"\n", "line 1: msgstr without msgid"},
        {"msgid alone", "msgid \"а\"\n", "line 1: an entry without msgstr"},
        {"unclosed string", "msgid \"а\nmsgstr \"b\"\n",
         "line 1: a string without its closing quote"},
        {"text after string", "msgid \"а\" x\nmsgstr \"b\"\n", "line 1: text after a string"},
        {"unknown escape", "msgid \"\\q\"\nmsgstr \"b\"\n", "line 1: unknown escape \\q"},
        {"unknown keyword", "msgid \"а\"\nmsgtext \"b\"\n", "line 2: unknown keyword msgtext"},
        {"stray continuation", "\"а\"\n", "line 1: a string that continues nothing"},
        {"repeated entry", "msgid \"а\"\nmsgstr \"b\"\n\nmsgid \"а\"\nmsgstr \"c\"\n",
         "line 4: a repeated entry \"а\""},
        {"plural without forms", "msgid \"а\"\nmsgid_plural \"б\"\nmsgstr \"b\"\n",
         "line 3: a plural entry needs msgstr[0], msgstr[1], ..."},
        {"forms out of order", "msgid \"а\"\nmsgid_plural \"б\"\nmsgstr[1] \"b\"\n",
         "line 3: msgstr[1] out of order"},
        {"too few forms",
         "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=n%3;\\n\"\n\nmsgid \"а\"\n"
         "msgid_plural \"б\"\nmsgstr[0] \"b\"\nmsgstr[1] \"c\"\n",
         "line 1: the plural entry \"а\" has 2 forms, not 3"},
        {"bad rule", "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n != 1;\\n\"\n",
         "line 1: Plural-Forms: \"(\" without \")\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CPoCatalog::Parse(c.text, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// The cases pin down precedence as well as results. "!(n == 2) * 3 + 1" at 2 is 0 * 3 + 1, so 1.
// The Russian rule at 11 fails its first test because n%100 is 11, fails the second because n%10
// is 1, and ends at 2.
TEST(PluralRule, EvaluatesTheExpressionsCatalogsUse) {
    struct {
        const char* expression;
        unsigned long n;
        unsigned long form;
    } const cases[] = {
        {"n != 1", 1, 0},
        {"n != 1", 0, 1},
        {"(n != 1)", 7, 1},
        {"0", 5, 0},
        {"n>1", 1, 0},
        // Russian, as its catalogs write it.
        {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)", 21,
         0},
        {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)", 11,
         2},
        {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)", 23,
         1},
        {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)", 14,
         2},
        {"!(n == 2) * 3 + 1", 2, 1},
        {"n / 0", 9, 0},  // no crash on a catalog's division by zero
        {"n < 2 ? 0 : n <= 4 ? 1 : 2", 4, 1},
    };
    for (const auto& c : cases) {
        std::string error;
        auto rule = CPluralRule::Parse(c.expression, &error);
        ASSERT_TRUE(rule) << c.expression << ": " << error;
        EXPECT_EQ(rule->FormOf(c.n), c.form) << c.expression << " at " << c.n;
    }
    // "n = 1" and "1 2" begin with a valid expression and fail on what is left over; the others
    // fail while an operand or a closing token is being read. The null error checks that the
    // message is optional.
    for (const char* bad : {"", "n ==", "(n", "n ? 1", "m", "n = 1", "1 2"})
        EXPECT_FALSE(CPluralRule::Parse(bad, nullptr)) << bad;
}

}  // namespace
}  // namespace lp::texts
