/*
 * Turns argv into stored options and files, and chooses the language of the texts beforehand.
 * ChooseLanguage scans the arguments by itself, because the CCommandLine constructor takes its
 * help as a finished text, which has to be in the chosen language already. The constructor does
 * the reading and refusing; Has and Value then look up what it stored through Find. Bad input
 * leaves as a thrown Refused and --help or --version as a thrown Answered, so a constructed object
 * holds known options only, each once.
 */
#include "quarvex/cli/command_line.h"

#include <algorithm>

#include "quarvex/cli/program_end.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

// "ru, en": the codes --lang takes.
std::string LanguageCodes() {
    std::string codes;
    for (const std::string& code : lp::texts::AvailableLanguages())
        codes += (codes.empty() ? "" : ", ") + code;
    return codes;
}

}  // namespace

void ChooseLanguage(int argc, char** argv) {
    lp::texts::UseLanguage(lp::texts::LanguageOfEnvironment());
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--") return;
        std::optional<std::string> code;
        // "--lang=" with nothing after it gives an empty code, which is tried like any other
        // rather than skipped.
        if (arg.rfind("--lang=", 0) == 0)
            code = arg.substr(7);
        else if (arg == "--lang" && a + 1 < argc && std::string(argv[a + 1]).rfind("--", 0) != 0)
            code = argv[a + 1];
        if (!code) continue;
        if (!lp::texts::UseLanguage(*code))
            throw Refused{"--lang must be one of " + LanguageCodes() + ", not " +
                          QuotedText(*code)};
        // The first --lang decides; a repeated one is left for CCommandLine, which refuses it.
        return;
    }
}

std::string LanguageHelp(bool json) {
    return "  --lang CODE      the language of the texts: " + LanguageCodes() +
           " (by default the one LC_ALL,\n"
           "                   LC_MESSAGES, LANG and LANGUAGE ask for)" +
           (json ? "; JSON keys stay as they are\n" : "\n");
}

CCommandLine::CCommandLine(int argc, char** argv, std::vector<COptionSpec> options,
                           const std::string& usage, const std::string& help,
                           const std::string& version) {
    auto refuse = [&usage](const std::string& message) { throw Refused{message + "\n" + usage}; };
    bool onlyFiles = false;
    for (int a = 1; a < argc; ++a) {
        std::string arg = argv[a];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            m_files.push_back(std::move(arg));
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        // Replaced before "=" is looked for, so "-h=x" does not match and ends as an unknown
        // option.
        if (arg == "-h") arg = "--help";
        std::optional<std::string> attached;  // --option=VALUE
        // The first "=" splits, so "--press=a=b" is the option "--press" with the value "a=b".
        if (const std::size_t eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = arg.substr(eq + 1);
            arg.resize(eq);
        }
        if ((arg == "--help" || arg == "--version") && attached) refuse(arg + " takes no value");
        if (arg == "--help") throw Answered{usage + "\n\n" + help};
        if (arg == "--version") throw Answered{version};
        const auto spec = std::find_if(options.begin(), options.end(),
                                       [&arg](const COptionSpec& o) { return arg == o.name; });
        // refuse always throws, so spec can be dereferenced from here on.
        if (spec == options.end()) refuse("unknown option " + QuotedText(arg));
        if (Find(arg)) refuse(arg + " is given more than once");
        CGiven given{arg, std::nullopt};
        if (spec->value == nullptr) {
            if (attached) refuse(arg + " takes no value");
        } else if (attached) {
            given.value = std::move(attached);
        } else {
            if (a + 1 >= argc || std::string(argv[a + 1]).rfind("--", 0) == 0)
                refuse(arg + " needs " + spec->value);
            // Advancing a uses the value up; otherwise the loop would read it again as a file or
            // an option.
            given.value = argv[++a];
        }
        m_given.push_back(std::move(given));
    }
}

const CCommandLine::CGiven* CCommandLine::Find(const std::string& name) const {
    for (const CGiven& given : m_given)
        if (given.name == name) return &given;
    return nullptr;
}

bool CCommandLine::Has(const std::string& name) const { return Find(name) != nullptr; }

std::optional<std::string> CCommandLine::Value(const std::string& name) const {
    const CGiven* given = Find(name);
    // A flag that was given also yields nullopt; Has tells it from an option that was not given.
    return given ? given->value : std::nullopt;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) break;
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The last part: an empty text has none, a trailing comma gives an empty one.
    if (!text.empty()) parts.push_back(text.substr(start));
    return parts;
}

std::optional<int> WholeNumber(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    // Stops an empty text and a lone "-", which have no digit for the loop to check.
    if (text.size() == first) return std::nullopt;
    long long value = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is at most 2147483647 before the next multiplication
        // and cannot overflow; 2147483648 is refused at its tenth digit.
        if (value > 2147483647LL) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}
