/*
 * Picks one language for the module and the page, and gathers the catalog entries the page needs
 * to translate its own texts. Browser tags are cut to a language code and tried in order against
 * the available languages; the choice is set in lp::texts before the JSON tables are built. A
 * catalog is parsed at its first use and kept in a map local to CatalogOf, so later calls only
 * walk its entries again. The plural rule is sent as a table of form numbers, so the page has no
 * expression to evaluate.
 */
#include "web/binding/page_language.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include "texts/embedded_catalogs.h"
#include "texts/po_catalog.h"
#include "texts/texts.h"

using nlohmann::json;

namespace {

// "en-US", "EN_gb" -> "en".
std::string LanguageOfTag(std::string_view tag) {
    // Without a separator find_first_of gives npos, and substr then keeps the whole tag.
    std::string code(tag.substr(0, tag.find_first_of("-_.@")));
    // tolower takes a value in the range of unsigned char, so a byte above 127 must not reach it
    // as a negative char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

// The built-in catalog of a language, read once (the module's own lookups keep their copy in
// lp::texts, which does not hand out its entries).
const lp::texts::CPoCatalog* CatalogOf(const std::string& code) {
    // A code without a catalog, or whose catalog fails to parse, is stored as an empty optional,
    // so it is not searched for again. The pointers handed out stay valid, since a std::map does
    // not move its elements when others are added.
    static std::map<std::string, std::optional<lp::texts::CPoCatalog>> read;
    auto it = read.find(code);
    if (it == read.end()) {
        std::optional<lp::texts::CPoCatalog> catalog;
        for (std::size_t i = 0; i < lp::texts::kEmbeddedCatalogCount; ++i) {
            const lp::texts::CEmbeddedCatalog& embedded = lp::texts::kEmbeddedCatalogs[i];
            if (code == embedded.m_code)
                catalog = lp::texts::CPoCatalog::Parse({embedded.m_text, embedded.m_size}, nullptr);
        }
        it = read.emplace(code, std::move(catalog)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// The plural rule of a catalog's header ("nplurals=2; plural=(n != 1);"); English's without one.
lp::texts::CPluralRule PluralRuleOf(const lp::texts::CPoCatalog& catalog) {
    const std::string field = catalog.HeaderField("Plural-Forms");
    // "nplurals=" does not match here, because its "s" stands between "plural" and "=".
    const std::size_t at = field.find("plural=");
    if (at != std::string::npos) {
        const std::size_t from = at + 7;
        // Without a closing ';' find gives npos, and the huge length makes substr take all that is
        // left.
        const std::string expression = field.substr(from, field.find(';', from) - from);
        if (auto rule = lp::texts::CPluralRule::Parse(expression, nullptr)) return *rule;
    }
    return lp::texts::CPluralRule::Germanic();
}

}  // namespace

json ChoosePageLanguage(const std::vector<std::string>& preferred) {
    const std::vector<std::string> available = lp::texts::AvailableLanguages();
    std::string chosen(lp::texts::kSourceLanguage);
    for (const std::string& tag : preferred) {
        const std::string code = LanguageOfTag(tag);
        if (std::find(available.begin(), available.end(), code) != available.end()) {
            chosen = code;
            break;
        }
    }
    lp::texts::UseLanguage(chosen);

    json texts = json::object(), plurals = json::object(), forms = json::array();
    if (const lp::texts::CPoCatalog* catalog =
            chosen == lp::texts::kSourceLanguage ? nullptr : CatalogOf(chosen)) {
        for (const lp::texts::CPoEntry& entry : catalog->Entries()) {
            // The header, a translator's guess and an untranslated entry are not used, as Tr
            // does not use them.
            if (entry.m_source.empty() || entry.m_bFuzzy || entry.m_translations.empty()) continue;
            // One empty form drops the whole entry, so a plural does not reach the page with a gap
            // among its forms.
            bool complete = true;
            for (const std::string& translation : entry.m_translations)
                complete = complete && !translation.empty();
            if (!complete) continue;
            if (!entry.m_sourcePlural.empty()) {
                // The NUL is added as a char, which puts a real zero byte in the key; as a string
                // literal it would end at once and add nothing.
                plurals[entry.m_source + '\0' + entry.m_sourcePlural] = entry.m_translations;
                continue;
            }
            const std::string key = entry.m_context.empty()
                                        ? entry.m_source
                                        : entry.m_context + '\x04' + entry.m_source;
            texts[key] = entry.m_translations.front();
        }
        const lp::texts::CPluralRule rule = PluralRuleOf(*catalog);
        for (unsigned long n = 0; n < 200; ++n) forms.push_back(rule.FormOf(n));
    }
    return {{"language", chosen},
            {"available", available},
            {"texts", std::move(texts)},
            {"plurals", std::move(plurals)},
            {"pluralForm", std::move(forms)}};
}
