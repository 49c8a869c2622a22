#include "quarvex/cli/press_list.h"

#include <sstream>
#include <stdexcept>

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    if (!text.empty() && text.back() == ',') parts.emplace_back();
    return parts;
}

std::optional<int> WholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || text[0] == ' ' || value < -2147483647LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<Press> ParsePresses(const std::string& list) {
    std::vector<Press> presses;
    for (const std::string& item : SplitCommas(list)) {
        if (item == "auto") {
            presses.push_back({PressKind::Auto});
        } else if (item == "result") {
            presses.push_back({PressKind::Result});
        } else if (item.rfind("manual:", 0) == 0) {
            const std::string rest = item.substr(7);
            const std::size_t colon = rest.find(':');
            std::optional<int> r, k;
            if (colon != std::string::npos) {
                r = WholeNumber(rest.substr(0, colon));
                k = WholeNumber(rest.substr(colon + 1));
            }
            if (!r || !k)
                throw std::invalid_argument("--press: '" + item +
                                            "' is not manual:R:K with whole numbers R and K");
            presses.push_back({PressKind::Manual, *r, *k});
        } else {
            throw std::invalid_argument("--press: unknown button '" + item +
                                        "' (auto, result or manual:R:K)");
        }
    }
    if (presses.empty()) throw std::invalid_argument("--press needs at least one button");
    return presses;
}
