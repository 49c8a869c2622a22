// The English texts for the length of a scope, and a search for Russian words left in an output.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scoped_language.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace lp_test {

// Chooses English while it lives, the code's own language again after.
class CEnglishTexts : public ScopedLanguage {
public:
    CEnglishTexts() : ScopedLanguage("en") {}
    // Whether the programs have English at all.
    bool Chosen() const { return lp::texts::CurrentLanguage() == "en"; }
};

// The words of Cyrillic letters in `text`, once each in order of their first appearance, after
// each of `allowed` (the user's own texts, as written into the output) has been taken out.
inline std::vector<std::string> CyrillicWords(std::string text,
                                              const std::vector<std::string>& allowed = {}) {
    for (const std::string& mine : allowed) {
        if (mine.empty()) continue;
        for (std::size_t at = text.find(mine); at != std::string::npos; at = text.find(mine, at))
            text.replace(at, mine.size(), " ");
    }
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= text.size();) {
        const std::size_t here = i;
        const long cp = i < text.size() ? NextCodePoint(text, i) : (++i, -1);
        if (cp >= 0x0400 && cp <= 0x04FF) {
            word.append(text, here, i - here);
        } else if (!word.empty()) {
            if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
            word.clear();
        }
    }
    return words;
}

}  // namespace lp_test
