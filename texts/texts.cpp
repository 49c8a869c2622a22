/*
 * Chooses the wording a user sees: the Russian text passed in is both the key into a gettext
 * catalog and the fallback when the lookup fails. The choice of language lives in one atomic
 * pointer, g_current, which UseLanguage sets and the Tr functions load on each call; null means
 * Russian, with no lookup at all. CatalogOf parses a built-in catalog when its language is first
 * asked for and keeps the result. LanguageOfEnvironment only works out a code and changes nothing,
 * so its result has to be handed to UseLanguage to take effect.
 */
#include "texts/texts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "texts/embedded_catalogs.h"
#include "texts/po_catalog.h"

namespace lp::texts {
namespace {

// A built-in catalog, read on first use and kept for the whole run, so that a text returned
// under one language stays valid after a change of language; nullptr when there is none of that
// code, or it does not parse (the catalog test reports why). Only the catalog a program chooses
// is read: a run in Russian reads none.
const CPoCatalog* CatalogOf(std::string_view code) {
    // Held through the parse as well, so two threads asking first for the same code cannot both
    // read it.
    static std::mutex mutex;
    // An empty optional records a code that is missing or did not parse, so it is not tried again.
    // Map nodes stay put when others are inserted, which keeps the returned pointers valid.
    static std::map<std::string, std::optional<CPoCatalog>, std::less<>> read;
    std::lock_guard lock(mutex);
    if (auto it = read.find(code); it != read.end()) return it->second ? &*it->second : nullptr;
    std::optional<CPoCatalog> catalog;
    for (std::size_t i = 0; i < kEmbeddedCatalogCount; ++i)
        if (kEmbeddedCatalogs[i].m_code == code)
            catalog = CPoCatalog::Parse({kEmbeddedCatalogs[i].m_text, kEmbeddedCatalogs[i].m_size},
                                        nullptr);
    auto it = read.emplace(std::string(code), std::move(catalog)).first;
    return it->second ? &*it->second : nullptr;
}

// The code and its catalog sit in one record so that a single pointer store switches both
// together.
struct CCurrent {
    std::string m_code;
    const CPoCatalog* m_catalog;  // nullptr for the source language
};

std::atomic<const CCurrent*> g_current{nullptr};

const CPoCatalog* CurrentCatalog() {
    // Acquire pairs with the release store in UseLanguage: a thread that sees the pointer also
    // sees the record filled in.
    const CCurrent* current = g_current.load(std::memory_order_acquire);
    return current ? current->m_catalog : nullptr;
}

// The language of a locale name or a LANGUAGE item: "en_US.UTF-8" -> "en", "sr@latin" -> "sr".
std::string LanguageOf(std::string_view name) {
    // With none of these marks the position is npos, and substr then keeps the whole name.
    const std::size_t end = name.find_first_of("_.@");
    return std::string(name.substr(0, end));
}

// Whether a catalog of that code is built in (without reading it).
bool Available(std::string_view code) {
    if (code == kSourceLanguage) return true;
    for (std::size_t i = 0; i < kEmbeddedCatalogCount; ++i)
        if (kEmbeddedCatalogs[i].m_code == code) return true;
    return false;
}

}  // namespace

const char* Tr(const char* russian) {
    const CPoCatalog* catalog = CurrentCatalog();
    if (!catalog) return russian;
    const std::string* found = catalog->Find({}, russian);
    return found ? found->c_str() : russian;
}

const char* TrCtx(const char* context, const char* russian) {
    const CPoCatalog* catalog = CurrentCatalog();
    if (!catalog) return russian;
    const std::string* found = catalog->Find(context, russian);
    return found ? found->c_str() : russian;
}

const char* TrN(unsigned long n, const char* one, const char* few, const char* many) {
    // The last digit decides, except that 11 to 14 take the third form: 21 gives one, 22 gives
    // few, while 0, 12 and 112 give many.
    const unsigned long last = n % 10, lastTwo = n % 100;
    const char* russian = (last == 1 && lastTwo != 11)                                 ? one
                          : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? few
                                                                                       : many;
    const CPoCatalog* catalog = CurrentCatalog();
    if (!catalog) return russian;
    // The catalog applies its own plural rule to the whole n, so the Russian form picked above
    // serves only as the fallback here.
    const std::string* found = catalog->FindPlural({}, one, many, n);
    return found ? found->c_str() : russian;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size() + 16 * values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A mark has a single digit, so "%12" is the first value followed by a 2. With two values
        // given, "%3" is copied as written.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                // The value goes straight to the output and is not scanned again, so a "%1" inside
                // it is not replaced.
                text += values.begin()[index];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

std::string_view CurrentLanguage() {
    const CCurrent* current = g_current.load(std::memory_order_acquire);
    return current ? std::string_view(current->m_code) : kSourceLanguage;
}

bool IsSourceLanguage() { return CurrentCatalog() == nullptr; }

bool UseLanguage(std::string_view code) {
    if (code == kSourceLanguage) {
        g_current.store(nullptr, std::memory_order_release);
        return true;
    }
    const CPoCatalog* catalog = CatalogOf(code);
    if (!catalog) return false;
    // One record per language, made once and never freed: a reader may still hold the last one.
    static std::mutex mutex;
    static std::map<std::string, CCurrent, std::less<>> records;
    std::lock_guard lock(mutex);
    // An existing record is kept, so choosing a language a second time publishes the same address
    // as before.
    auto record = records.try_emplace(std::string(code), CCurrent{std::string(code), catalog});
    g_current.store(&record.first->second, std::memory_order_release);
    return true;
}

std::vector<std::string> AvailableLanguages() {
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < kEmbeddedCatalogCount; ++i)
        if (kEmbeddedCatalogs[i].m_code != kSourceLanguage)
            codes.push_back(kEmbeddedCatalogs[i].m_code);
    std::sort(codes.begin(), codes.end());
    // Inserted after the sort, so that the source language stays first whatever the other codes
    // are.
    codes.insert(codes.begin(), std::string(kSourceLanguage));
    return codes;
}

std::string LanguageOfEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                                  const char* language) {
    auto set = [](const char* value) { return value && *value; };
    const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : "";
    const std::string_view name(locale);
    // Decided before LANGUAGE is looked at, so a list there has no effect under a C locale.
    if (name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.")
        return std::string(kSourceLanguage);
    if (set(language)) {
        std::string_view list(language);
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            // With "de:en_GB" and a catalog for en but not de, the first item is passed over and
            // the second gives en. Since the source language counts as available, a "ru" item ends
            // the search.
            const std::string code = LanguageOf(list.substr(0, colon));
            if (!code.empty() && Available(code)) return code;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    const std::string code = LanguageOf(name);
    return Available(code) ? code : std::string(kSourceLanguage);
}

std::string LanguageOfEnvironment() {
    return LanguageOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"), std::getenv("LANGUAGE"));
}

}  // namespace lp::texts
