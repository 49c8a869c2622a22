// The handout (handout_document.h) as one self-contained web page, for everyone: UTF-8 with its
// styles inside, no script, nothing fetched; in print each tableau starts a page.
#pragma once

#include <string>

#include "quarvex/outputs/handout_document.h"

// The page, in UTF-8.
std::string HandoutHtml(const CHandout& handout);

// & < > " ' as entities; control characters other than line ends dropped.
std::string HtmlEscape(const std::string& text);
