#pragma once
// The texts a user reads, in the language the user chose.
//
// Russian is the program's own language: every text is written in the code in Russian, and the
// Russian text is the key under which the other languages' catalogs (po/<code>.po, gettext's
// format, built into the programs) hold it. Under Russian, Tr returns its argument unchanged, so
// the Russian output stays exactly what the code says.
//
//   Tr("Вычислить")                      a text
//   TrCtx("меню", "Файл")                a text that needs a context to be told apart
//   Fill(Tr("Шаг %1"), {std::to_string(k)})   a text with numbers or names put in (%1 .. %9)
//   TrN(n, "%1 шаг", "%1 шага", "%1 шагов")   a text whose words follow a number
//   N_("Ошибка")                         marks a text kept in a constant; translate it where shown
//
// The language is chosen once, at start (UseLanguage, LanguageOfEnvironment), before any thread
// reads a text; the pointers Tr returns stay valid for the whole run, whatever language is chosen
// later.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lp::texts {

// The language of the code's own texts.
inline constexpr std::string_view kSourceLanguage = "ru";

// Marks a text for the catalog without translating it (for constants and tables); the text is
// translated with Tr where it is shown.
constexpr const char* N_(const char* text) { return text; }

// The text in the current language; the Russian text itself when the catalog lacks it.
const char* Tr(const char* russian);
// The same, for a text that the catalog holds under a context (the same Russian words translated
// two ways, as a menu's "Файл" and a column's "Файл").
const char* TrCtx(const char* context, const char* russian);
// A text whose words follow the number n: one of the three Russian forms (1, 2-4, 5-20 by the
// usual Russian rule) under Russian; under another language, the catalog's form for n by its
// Plural-Forms rule, the entry being found by the forms for 1 and for 5.
const char* TrN(unsigned long n, const char* one, const char* few, const char* many);

// The text with %1 .. %9 replaced by the values given; a % not followed by a digit with a value
// stays as it is.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The language whose texts Tr returns: kSourceLanguage or the code of a built-in catalog.
std::string_view CurrentLanguage();
// Whether the current language is the code's own (Russian): callers that build a text in two ways
// ask this rather than the code.
bool IsSourceLanguage();
// Chooses the language by its code ("ru", "en"). Returns false, and leaves the language as it
// was, for a code that has no catalog.
bool UseLanguage(std::string_view code);
// The codes of the languages the programs can show: kSourceLanguage and the built-in catalogs,
// in name order after it.
std::vector<std::string> AvailableLanguages();

// The language the environment asks for, read as gettext reads it: LC_ALL, then LC_MESSAGES,
// then LANG give the locale; the C and POSIX locales (and none) mean the code's own language;
// otherwise LANGUAGE, a list separated by colons, is tried first, then the locale's own language.
// The first language that has a catalog wins; kSourceLanguage when none has.
std::string LanguageOfEnvironment();
// The same choice from given values (an empty or absent value is unset), for the tests.
std::string LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                                  const char* language);

}  // namespace lp::texts
