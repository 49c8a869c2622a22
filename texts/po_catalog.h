#pragma once
// A catalog in gettext's PO format, read into memory: the entries (context, source text, plural
// source text, translations) and the rule of the plural forms from the header.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lp::texts {

struct CPoEntry {
    std::string m_context;                    // msgctxt, empty when none
    std::string m_source;                     // msgid
    std::string m_sourcePlural;               // msgid_plural, empty when not a plural entry
    std::vector<std::string> m_translations;  // msgstr, or msgstr[0..n-1]
    bool m_bFuzzy = false;                    // "#, fuzzy": a translator's guess, not used
};

// A plural-forms rule, as the header's "Plural-Forms: nplurals=N; plural=EXPR;" gives it: a C
// expression of n (integers, n, ! * / % + - < > <= >= == != && || ?: and parentheses).
class CPluralRule {
public:
    // The rule of an expression; nullopt (and the reason in *error) when it does not parse.
    static std::optional<CPluralRule> Parse(std::string_view expression, std::string* error);
    // English's rule, n != 1, for a catalog that names none.
    static CPluralRule Germanic();
    unsigned long FormOf(unsigned long n) const;

    struct CNode;

private:
    std::shared_ptr<const CNode> m_root;
};

class CPoCatalog {
public:
    // Reads a catalog. Returns nullopt, with "line N: what" in *error, on a syntax error, an entry
    // without msgid or msgstr, a repeated entry or a Plural-Forms rule that does not parse.
    static std::optional<CPoCatalog> Parse(std::string_view text, std::string* error);

    const std::vector<CPoEntry>& Entries() const { return m_entries; }
    // The translation of a text (of its singular, for a plural entry); nullptr when the catalog
    // lacks it, leaves it empty or marks it fuzzy.
    const std::string* Find(std::string_view context, std::string_view source) const;
    // The form for n of a plural entry found by its two source texts; nullptr as for Find.
    const std::string* FindPlural(std::string_view context, std::string_view source,
                                  std::string_view sourcePlural, unsigned long n) const;
    // A header field ("Language", "Plural-Forms"), empty when absent.
    std::string HeaderField(std::string_view name) const;
    unsigned long PluralCount() const { return m_nPlurals; }

private:
    static std::string Key(std::string_view context, std::string_view source);
    std::vector<CPoEntry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;  // context \x04 msgid -> entry
    std::string m_header;
    CPluralRule m_plural = CPluralRule::Germanic();
    unsigned long m_nPlurals = 2;
};

}  // namespace lp::texts
