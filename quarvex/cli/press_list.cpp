#include "quarvex/cli/press_list.h"

#include <sstream>
#include <stdexcept>

bool ParseWholeInt(const std::string& text, int& value) {
    if (text.empty() || text[0] == ' ') return false;
    std::size_t used = 0;
    long long parsed = 0;
    try {
        parsed = std::stoll(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    if (used != text.size() || parsed < -2147483647LL || parsed > 2147483647LL) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::vector<CPress> ParsePressList(const std::string& list) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(list);
    while (std::getline(in, item, ',')) items.push_back(item);
    if (!list.empty() && list.back() == ',') items.emplace_back();

    std::vector<CPress> presses;
    for (const std::string& text : items) {
        if (text == "auto") {
            presses.push_back({CPressKind::Auto});
        } else if (text == "result") {
            presses.push_back({CPressKind::Result});
        } else if (text.rfind("manual:", 0) == 0) {
            const std::string rest = text.substr(7);
            const std::size_t colon = rest.find(':');
            CPress press{CPressKind::Manual};
            if (colon == std::string::npos ||
                !ParseWholeInt(rest.substr(0, colon), press.m_nEquation) ||
                !ParseWholeInt(rest.substr(colon + 1), press.m_nVariable))
                throw std::invalid_argument("--press: '" + text +
                                            "' is not manual:R:K with whole numbers R and K");
            presses.push_back(press);
        } else {
            throw std::invalid_argument("--press: unknown button '" + text +
                                        "' (auto, result or manual:R:K)");
        }
    }
    if (presses.empty()) throw std::invalid_argument("--press needs at least one button");
    return presses;
}
