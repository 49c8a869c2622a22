/*
 * Turns the text of --press into Press values in the order written; the first bad item refuses the
 * whole list.
 */
#include "quarvex/cli/press_list.h"

#include "quarvex/cli/command_line.h"
#include "quarvex/cli/program_end.h"
#include "texts/utf8.h"

std::vector<Press> ParsePresses(const std::string& list) {
    std::vector<Press> presses;
    for (const std::string& item : SplitCommas(list)) {
        if (item == "auto") {
            presses.push_back({PressKind::Auto});
        } else if (item == "result") {
            presses.push_back({PressKind::Result});
        } else if (item.rfind("manual:", 0) == 0) {
            const std::string rest = item.substr(7);
            // "manual:2:3" leaves "2:3", split into R = 2 and K = 3. In "manual:1:2:3" K's text is
            // "2:3", which WholeNumber refuses. Whether the run takes the pair is asked later, by
            // ManualPressRefusal.
            const std::size_t colon = rest.find(':');
            std::optional<int> r, k;
            if (colon != std::string::npos) {
                r = WholeNumber(rest.substr(0, colon));
                k = WholeNumber(rest.substr(colon + 1));
            }
            if (!r || !k)
                throw Refused{"--press: " + QuotedText(item) +
                              " is not manual:R:K with whole numbers R and K"};
            presses.push_back({PressKind::Manual, *r, *k});
        } else {
            throw Refused{"--press: unknown button " + QuotedText(item) +
                          " (auto, result or manual:R:K)"};
        }
    }
    // Only an empty text gets here without presses: "," already fails above on its empty item.
    if (presses.empty()) throw Refused{"--press needs at least one button"};
    return presses;
}
