/*
 * Reads a gettext PO catalog from memory and answers lookups in it, plurals included.
 * CPoCatalog::Parse goes through the text line by line, gathers one entry at a time and stores it
 * in a list, with an index from context and source to its place there. After the last line it
 * passes the header's plural expression to CPluralRule::Parse, which builds a tree that FormOf
 * evaluates for a given number. Find and FindPlural go through the index and return a pointer into
 * the stored entries, or null. A fault stops the reading with a message and no catalog.
 */
#include "texts/po_catalog.h"

#include <cctype>
#include <utility>

namespace lp::texts {

// ---------------------------------------------------------------------------------------------
// Plural-forms rules: a small recursive-descent reader of the C expression gettext allows.

struct CPluralRule::CNode {
    // The kind decides which fields count: Number uses m_value, Not and Negate use m_a, Binary
    // uses m_op with m_a and m_b, and Choice uses m_a as the condition and m_b and m_c as its
    // branches.
    enum class Kind { Number, N, Not, Negate, Binary, Choice } m_kind = Kind::Number;
    unsigned long m_value = 0;
    // An owned copy, so the tree does not depend on the text it was read from.
    std::string m_op;
    std::shared_ptr<const CNode> m_a, m_b, m_c;
};

namespace {

using Node = CPluralRule::CNode;
using NodePtr = std::shared_ptr<const Node>;

// One method for each level of precedence, from Choice, which binds loosest, down to Primary. A
// null node means a failure already noted in m_error. The text is held as a view and must outlive
// the reader.
class CExpressionReader {
public:
    explicit CExpressionReader(std::string_view text) : m_text(text) {}

    NodePtr ReadAll(std::string* error) {
        NodePtr root = Choice();
        Skip();
        // A tree alone is not success: for "1 2" Choice returns the 1, and the 2 left over is a
        // fault.
        if (root && m_pos != m_text.size())
            Fail("unexpected \"" + std::string(m_text.substr(m_pos)) + "\"");
        if (!m_error.empty()) {
            if (error) *error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    // The first message wins, because outer levels may fail again on the way out: "n ?" reports
    // that the expression ends too early, not the missing ":".
    void Fail(std::string what) {
        if (m_error.empty()) m_error = std::move(what);
    }
    void Skip() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // Moves past the token only on a match, so a level can try several tokens at the same place.
    // Blanks are skipped either way.
    bool Take(std::string_view token) {
        Skip();
        if (m_text.substr(m_pos, token.size()) != token) return false;
        // "<" is not "<=", "!" is not "!=", "=" alone is no operator.
        const std::size_t after = m_pos + token.size();
        if ((token == "<" || token == ">" || token == "!") && after < m_text.size() &&
            m_text[after] == '=')
            return false;
        m_pos = after;
        return true;
    }
    static NodePtr Binary(std::string op, NodePtr a, NodePtr b) {
        auto node = std::make_shared<Node>();
        node->m_kind = Node::Kind::Binary;
        node->m_op = std::move(op);
        node->m_a = std::move(a);
        node->m_b = std::move(b);
        return node;
    }
    // Each level: its operators, and the level below it.
    NodePtr Choice() {
        NodePtr condition = Or();
        if (!condition || !Take("?")) return condition;
        // Both branches are read by Choice itself, so a chain groups to the right: "n==1 ? 0 :
        // n==2 ? 1 : 2" means n==1 ? 0 : (n==2 ? 1 : 2).
        NodePtr yes = Choice();
        if (!Take(":")) {
            Fail("\"?\" without \":\"");
            return nullptr;
        }
        NodePtr no = Choice();
        if (!yes || !no) return nullptr;
        auto node = std::make_shared<Node>();
        node->m_kind = Node::Kind::Choice;
        node->m_a = condition;
        node->m_b = yes;
        node->m_c = no;
        return node;
    }
    // Reads an operand with below and, as long as one of ops follows, makes the tree so far the
    // left side of a new node. Equal operators thus group to the left: "n - 2 - 1" at 9 is (9 - 2)
    // - 1 = 6, not 8.
    NodePtr Level(NodePtr (CExpressionReader::*below)(),
                  std::initializer_list<std::string_view> ops) {
        NodePtr left = (this->*below)();
        while (left) {
            std::string_view found;
            for (std::string_view op : ops)
                if (Take(op)) {
                    found = op;
                    break;
                }
            // What follows is no operator of this level; it stays unread for the callers above.
            if (found.empty()) break;
            NodePtr right = (this->*below)();
            if (!right) return nullptr;
            left = Binary(std::string(found), left, right);
        }
        return left;
    }
    // The chain from here down to Product is C's order of precedence. "n%10==1 && n%100!=11" needs
    // no parentheses because % is read below ==, and == below &&.
    NodePtr Or() { return Level(&CExpressionReader::And, {"||"}); }
    NodePtr And() { return Level(&CExpressionReader::Equality, {"&&"}); }
    NodePtr Equality() { return Level(&CExpressionReader::Relation, {"==", "!="}); }
    NodePtr Relation() { return Level(&CExpressionReader::Sum, {"<=", ">=", "<", ">"}); }
    NodePtr Sum() { return Level(&CExpressionReader::Product, {"+", "-"}); }
    NodePtr Product() { return Level(&CExpressionReader::Unary, {"*", "/", "%"}); }
    NodePtr Unary() {
        for (auto [token, kind] :
             {std::pair{"!", Node::Kind::Not}, std::pair{"-", Node::Kind::Negate}})
            if (Take(token)) {
                // The operand is again a Unary, so "!!n" is read, and a sign or negation binds
                // tighter than the binary operators.
                NodePtr operand = Unary();
                if (!operand) return nullptr;
                auto node = std::make_shared<Node>();
                node->m_kind = kind;
                node->m_a = operand;
                return node;
            }
        return Primary();
    }
    NodePtr Primary() {
        Skip();
        if (Take("(")) {
            // Parentheses start again at the loosest level, so a whole choice may stand inside
            // them.
            NodePtr inner = Choice();
            if (!inner) return nullptr;
            if (!Take(")")) {
                Fail("\"(\" without \")\"");
                return nullptr;
            }
            return inner;
        }
        auto node = std::make_shared<Node>();
        if (Take("n")) {
            node->m_kind = Node::Kind::N;
            return node;
        }
        if (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            unsigned long value = 0;
            while (m_pos < m_text.size() &&
                   std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
                value = value * 10 + static_cast<unsigned long>(m_text[m_pos] - '0');
                // The limit itself is allowed: 1000000000 passes, 1000000001 is refused.
                if (value > 1000000000UL) {
                    Fail("number too large");
                    return nullptr;
                }
                ++m_pos;
            }
            node->m_value = value;
            return node;
        }
        Fail(m_pos < m_text.size() ? "unexpected \"" + std::string(m_text.substr(m_pos)) + "\""
                                   : std::string("the expression ends too early"));
        return nullptr;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_error;
};

// Values are unsigned long throughout: "n - 2" at 1 wraps to a huge number instead of -1.
// Comparisons and logic give 0 or 1, which is why "n != 1" can serve directly as a form number.
unsigned long Evaluate(const Node& node, unsigned long n) {
    switch (node.m_kind) {
        case Node::Kind::Number: return node.m_value;
        case Node::Kind::N: return n;
        case Node::Kind::Not: return Evaluate(*node.m_a, n) == 0 ? 1 : 0;
        case Node::Kind::Negate: return 0UL - Evaluate(*node.m_a, n);
        case Node::Kind::Choice:
            return Evaluate(*node.m_a, n) != 0 ? Evaluate(*node.m_b, n) : Evaluate(*node.m_c, n);
        case Node::Kind::Binary: break;
    }
    const unsigned long a = Evaluate(*node.m_a, n);
    const std::string& op = node.m_op;
    // As in C, the right side is evaluated only if the left does not settle the result, so these
    // two come before b is computed.
    if (op == "&&") return a != 0 && Evaluate(*node.m_b, n) != 0;
    if (op == "||") return a != 0 || Evaluate(*node.m_b, n) != 0;
    const unsigned long b = Evaluate(*node.m_b, n);
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    // A division by zero gives form 0 rather than a crash: a catalog's rule is outside input.
    if (op == "/") return b == 0 ? 0 : a / b;
    if (op == "%") return b == 0 ? 0 : a % b;
    // Each operator the reader accepts has returned by now. A new one added there needs its own
    // line above, or it yields 0.
    return 0;
}

}  // namespace

std::optional<CPluralRule> CPluralRule::Parse(std::string_view expression, std::string* error) {
    CExpressionReader reader(expression);
    NodePtr root = reader.ReadAll(error);
    if (!root) return std::nullopt;
    CPluralRule rule;
    rule.m_root = std::move(root);
    return rule;
}

// Form 0 for one, form 1 for other numbers, zero included. The literal is a valid expression, so
// the optional can be dereferenced.
CPluralRule CPluralRule::Germanic() { return *Parse("n != 1", nullptr); }

// Needs the tree that Parse sets. The result is whatever the expression gives, not limited to the
// number of forms, so the caller has to check it.
unsigned long CPluralRule::FormOf(unsigned long n) const { return Evaluate(*m_root, n); }

// ---------------------------------------------------------------------------------------------
// The catalog.

namespace {

// Reads the quoted string that starts at text[0] ('"'), with C's escapes; nullopt on a fault.
std::optional<std::string> ReadQuoted(std::string_view text, std::string* error) {
    std::string value;
    // Starts behind the opening quote, which the caller has already checked.
    std::size_t i = 1;
    for (; i < text.size() && text[i] != '"'; ++i) {
        // The run of plain bytes up to the next escape or the closing quote, at once.
        const std::size_t stop = text.find_first_of("\\\"", i);
        if (stop != i) {
            const std::size_t end = stop == std::string_view::npos ? text.size() : stop;
            value.append(text.substr(i, end - i));
            // Set to the last byte of the run, since the loop's ++i then lands on the escape or
            // the quote, or on text.size() if there is neither.
            i = end - 1;
            continue;
        }
        // A backslash at the very end leaves i at text.size(), which is reported below as an
        // unclosed string.
        if (++i == text.size()) break;
        switch (text[i]) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '"': value += '"'; break;
            case '\\': value += '\\'; break;
            case 'a': value += '\a'; break;
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'v': value += '\v'; break;
            // Octal and hexadecimal escapes end up here too and refuse the catalog.
            default: *error = std::string("unknown escape \\") + text[i]; return std::nullopt;
        }
    }
    if (i >= text.size()) {
        *error = "a string without its closing quote";
        return std::nullopt;
    }
    std::string_view rest = text.substr(i + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r'))
        rest.remove_prefix(1);
    if (!rest.empty()) {
        *error = "text after a string";
        return std::nullopt;
    }
    return value;
}

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // '\r' is dropped as well, so a catalog with CRLF line ends reads like one with LF.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

// The separator keeps pairs apart that would join to the same text: "ab" with "c" and "a" with
// "bc" give different keys. Parse and both lookups must build keys here.
std::string CPoCatalog::Key(std::string_view context, std::string_view source) {
    std::string key(context);
    key += '\x04';
    key += source;
    return key;
}

std::optional<CPoCatalog> CPoCatalog::Parse(std::string_view text, std::string* error) {
    std::string ignored;
    // From here on error is not null, so ReadQuoted and the lambdas can write through it
    // unchecked.
    if (!error) error = &ignored;
    CPoCatalog catalog;
    CPoEntry entry;
    bool open = false;  // an entry has begun
    bool hasSource = false, hasTranslation = false;
    bool fuzzyNext = false;       // "#, fuzzy" seen before the entry's first keyword
    std::string* last = nullptr;  // the string that continuation lines extend
    int line = 0, entryLine = 0;
    bool headerSeen = false;

    // what may be *error itself, as after ReadQuoted; the new text is complete before it is
    // assigned, so the old one can still be read.
    auto fail = [&](int at, const std::string& what) {
        *error = "line " + std::to_string(at) + ": " + what;
        return std::nullopt;
    };
    // Checks and stores the gathered entry. It runs when a later line shows that the entry is
    // over, or at the end of the text, because continuation lines may extend its strings until
    // then. With nothing open it succeeds.
    auto finish = [&]() -> bool {
        if (!open) return true;
        if (!hasSource || !hasTranslation) {
            *error = "line " + std::to_string(entryLine) + ": an entry without " +
                     (hasSource ? "msgstr" : "msgid");
            return false;
        }
        // The context must be empty too: msgid "" under a msgctxt is an ordinary entry. The header
        // is not indexed, so looking up an empty source without context finds nothing.
        if (entry.m_source.empty() && entry.m_context.empty()) {
            if (headerSeen) {
                *error = "line " + std::to_string(entryLine) + ": a second header";
                return false;
            }
            headerSeen = true;
            catalog.m_header = entry.m_translations.empty() ? "" : entry.m_translations[0];
        } else {
            std::string key = Key(entry.m_context, entry.m_source);
            if (catalog.m_index.count(key)) {
                *error = "line " + std::to_string(entryLine) + ": a repeated entry \"" +
                         entry.m_source + "\"";
                return false;
            }
            // The index takes size() as the place the entry is about to get, so this must come
            // before the push_back.
            catalog.m_index.emplace(std::move(key), catalog.m_entries.size());
            catalog.m_entries.push_back(std::move(entry));
        }
        // The entry may have been moved from, and last may point into it; both are reset before
        // the next one begins.
        entry = CPoEntry();
        open = hasSource = hasTranslation = false;
        last = nullptr;
        return true;
    };

    std::size_t pos = 0;
    // pos may equal text.size(): a text that ends in a line break gives one more empty line, and
    // an empty text gives one empty line and a catalog without entries.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        std::string_view l = Trimmed(raw);
        if (l.empty()) {
            last = nullptr;
            if (end == text.size()) break;
            continue;
        }
        if (l.front() == '#') {
            // "#~" marks an obsolete entry, kept by the tools and read by no program.
            if (l.substr(0, 2) == "#," && l.find("fuzzy") != std::string_view::npos) {
                if (hasTranslation && !finish()) return std::nullopt;
                // The flag stands above its entry, so it waits here until the next msgctxt or
                // msgid opens one and takes it over.
                fuzzyNext = true;
            }
            // A comment ends the current string, as an empty line does; a quoted line right after
            // it is refused.
            last = nullptr;
            if (end == text.size()) break;
            continue;
        }
        if (l.front() == '"') {
            if (!last) return fail(line, "a string that continues nothing");
            auto value = ReadQuoted(l, error);
            if (!value) return fail(line, *error);
            *last += *value;
            if (end == text.size()) break;
            continue;
        }
        std::size_t space = l.find_first_of(" \t");
        if (space == std::string_view::npos) return fail(line, "a keyword without its string");
        std::string_view keyword = l.substr(0, space);
        std::string_view rest = Trimmed(l.substr(space));
        if (rest.empty() || rest.front() != '"') return fail(line, "a keyword without its string");
        auto value = ReadQuoted(rest, error);
        if (!value) return fail(line, *error);

        if (keyword == "msgctxt" || keyword == "msgid") {
            // A new entry begins with its context or its source, once the last one has its text.
            if (hasTranslation && !finish()) return std::nullopt;
            if (!open) {
                open = true;
                entryLine = line;
                entry.m_bFuzzy = fuzzyNext;
                fuzzyNext = false;
            }
            if (keyword == "msgctxt") {
                if (hasSource) return fail(line, "msgctxt after msgid");
                entry.m_context = std::move(*value);
                last = &entry.m_context;
            } else {
                // An entry that has its msgstr was closed above, so this is a msgid following one
                // that is still untranslated.
                if (hasSource) return fail(line, "a second msgid");
                hasSource = true;
                entry.m_source = std::move(*value);
                last = &entry.m_source;
            }
        } else if (keyword == "msgid_plural") {
            if (!hasSource || hasTranslation) return fail(line, "msgid_plural out of place");
            entry.m_sourcePlural = std::move(*value);
            last = &entry.m_sourcePlural;
        } else if (keyword.substr(0, 6) == "msgstr") {
            if (!hasSource) return fail(line, "msgstr without msgid");
            std::size_t index = 0;
            if (keyword.size() > 6) {
                if (keyword[6] != '[' || keyword.back() != ']' || keyword.size() < 9)
                    return fail(line, "unknown keyword " + std::string(keyword));
                // The digits between the brackets: "msgstr[10]" has 10 characters, so 2 are taken
                // from position 7 and give 10.
                for (char c : keyword.substr(7, keyword.size() - 8)) {
                    if (!std::isdigit(static_cast<unsigned char>(c)))
                        return fail(line, "unknown keyword " + std::string(keyword));
                    index = index * 10 + static_cast<std::size_t>(c - '0');
                }
                // Tested only now because msgid_plural may start as "" and get its text from
                // continuation lines.
                if (entry.m_sourcePlural.empty())
                    return fail(line, "msgstr[] without msgid_plural");
            } else if (!entry.m_sourcePlural.empty()) {
                return fail(line, "a plural entry needs msgstr[0], msgstr[1], ...");
            }
            // Forms must come as 0, 1, 2 without gaps, so the index equals the number already
            // read. A second plain msgstr is caught here as well, as index 0 against a count of 1.
            if (index != entry.m_translations.size())
                return fail(line, "msgstr[" + std::to_string(index) + "] out of order");
            hasTranslation = true;
            entry.m_translations.push_back(std::move(*value));
            // Points into the vector, so it is valid only until the next push_back, which sets it
            // anew.
            last = &entry.m_translations.back();
        } else {
            return fail(line, "unknown keyword " + std::string(keyword));
        }
        if (end == text.size()) break;
    }
    // No later keyword closes the last entry, so it is stored here.
    if (!finish()) return std::nullopt;

    // Done after the loop because the header is recognised by its empty msgid, wherever it stands.
    const std::string plural = catalog.HeaderField("Plural-Forms");
    if (!plural.empty()) {
        const std::size_t nAt = plural.find("nplurals=");
        // Looked for behind "nplurals=", so the two must come in that order.
        const std::size_t exprAt = plural.find("plural=", nAt == std::string::npos ? 0 : nAt + 9);
        if (nAt == std::string::npos || exprAt == std::string::npos)
            return fail(1, "Plural-Forms without nplurals= and plural=");
        // "nplurals=3;" gives "03" and so 3. The added 0 gives stoul a digit even if none follows,
        // and the resulting 0 is refused below.
        catalog.m_nPlurals =
            std::stoul("0" + plural.substr(nAt + 9, plural.find(';', nAt) - nAt - 9));
        std::string expression = plural.substr(exprAt + 7);
        // Cuts at the last semicolon, so "(n != 1);" becomes "(n != 1)"; without one the whole
        // rest is the expression.
        if (const std::size_t semicolon = expression.rfind(';'); semicolon != std::string::npos)
            expression.resize(semicolon);
        std::string why;
        auto rule = CPluralRule::Parse(expression, &why);
        if (!rule || catalog.m_nPlurals == 0)
            return fail(1, "Plural-Forms: " + (rule ? std::string("nplurals is 0") : why));
        catalog.m_plural = *rule;
    }
    // Waits until nplurals is known, and covers fuzzy entries too. Empty forms count here and are
    // turned down at lookup.
    for (const CPoEntry& e : catalog.m_entries)
        if (!e.m_sourcePlural.empty() && e.m_translations.size() != catalog.m_nPlurals)
            return fail(1, "the plural entry \"" + e.m_source + "\" has " +
                               std::to_string(e.m_translations.size()) + " forms, not " +
                               std::to_string(catalog.m_nPlurals));
    return catalog;
}

// The pointer leads into the catalog's own entries, so it must not outlive the catalog. For a
// plural entry this gives form 0.
const std::string* CPoCatalog::Find(std::string_view context, std::string_view source) const {
    auto it = m_index.find(Key(context, source));
    if (it == m_index.end()) return nullptr;
    const CPoEntry& e = m_entries[it->second];
    if (e.m_bFuzzy || e.m_translations.empty() || e.m_translations[0].empty()) return nullptr;
    return &e.m_translations[0];
}

const std::string* CPoCatalog::FindPlural(std::string_view context, std::string_view source,
                                          std::string_view sourcePlural, unsigned long n) const {
    auto it = m_index.find(Key(context, source));
    if (it == m_index.end()) return nullptr;
    const CPoEntry& e = m_entries[it->second];
    // The plural source is not part of the key, so it is compared here; a different one means the
    // catalog was made for another text.
    if (e.m_bFuzzy || e.m_sourcePlural != sourcePlural) return nullptr;
    const unsigned long form = m_plural.FormOf(n);
    // The rule may give a number beyond the forms: with "nplurals=2; plural=n" a count of 5 asks
    // for form 5, and the answer is null.
    if (form >= e.m_translations.size() || e.m_translations[form].empty()) return nullptr;
    return &e.m_translations[form];
}

// Names are compared with case, and the first matching line wins. A missing field and an empty one
// both give an empty string.
std::string CPoCatalog::HeaderField(std::string_view name) const {
    std::size_t pos = 0;
    while (pos < m_header.size()) {
        std::size_t end = m_header.find('\n', pos);
        if (end == std::string::npos) end = m_header.size();
        std::string_view line(m_header.data() + pos, end - pos);
        // The length test keeps line[name.size()] in range, and the colon must follow at once, so
        // "Language" does not match "Language-Team: x".
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':')
            return std::string(Trimmed(line.substr(name.size() + 1)));
        pos = end + 1;
    }
    return {};
}

}  // namespace lp::texts
