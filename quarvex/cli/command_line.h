// How both terminal programs of quarvex read their command line, so that they take their options
// alike:
//   - Arguments are read from left to right; options may stand before or after the files.
//   - An argument that starts with "--" is an option, up to a lone "--", after which every
//     argument is a file. "-h" is "--help"; any other argument that starts with "-" and is longer
//     than "-" is an unknown option; "-" alone is a file (standard input).
//   - An option with a value takes it as "--option VALUE" or "--option=VALUE". The separate form
//     takes the next argument unless that starts with "--" (an option given where the value was
//     left out); a value that starts with "--" can be given as "--option=VALUE".
//   - An option without a value refuses "=VALUE". Each option may be given once.
//   - "--help" and "--version" answer at once (Answered), whatever follows them.
// Everything else that is not as above is refused input (Refused), with the usage.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct COptionSpec {
    const char* name;   // "--press"
    const char* value;  // what the value is, for "--press needs a list of buttons"; null: a flag
};

class CCommandLine {
public:
    // Reads argv[1..argc-1] as above. `help` follows the usage in the answer to --help;
    // `version` is the answer to --version.
    CCommandLine(int argc, char** argv, std::vector<COptionSpec> options, const std::string& usage,
                 const std::string& help, const std::string& version);

    // Whether the option was given.
    bool Has(const std::string& name) const;
    // The value of an option with a value, when it was given.
    std::optional<std::string> Value(const std::string& name) const;
    // The arguments that are not options, in order.
    const std::vector<std::string>& Files() const { return m_files; }

private:
    struct CGiven {
        std::string name;
        std::optional<std::string> value;
    };
    const CGiven* Find(const std::string& name) const;

    std::vector<CGiven> m_given;
    std::vector<std::string> m_files;
};

// Chooses the language of the program's texts before anything is said: the environment's
// (lp::texts::LanguageOfEnvironment), unless the arguments give "--lang CODE" or "--lang=CODE"
// (read as CCommandLine reads options, up to a lone "--"). A code that has no catalog is refused
// input (Refused). A "--lang" without its value is left for CCommandLine to refuse; the program
// must list "--lang" among its options.
void ChooseLanguage(int argc, char** argv);
// The help's lines of --lang, in the help's column of 17; `json`: the program also writes JSON.
std::string LanguageHelp(bool json);
// The value --lang takes, for the message of a --lang without it.
inline constexpr const char* kLanguageValueName = "a language code";

// The parts of a comma-separated list; a trailing comma gives a last empty part.
std::vector<std::string> SplitCommas(const std::string& text);

// A plain decimal integer that fits an int: ASCII digits with an optional leading "-", and
// nothing else (no "+", no blanks, no other digits).
std::optional<int> WholeNumber(const std::string& text);
