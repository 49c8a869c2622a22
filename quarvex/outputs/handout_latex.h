// The handout (handout_document.h) as one self-contained LaTeX file, for teachers: pdflatex
// compiles it in one run (Russian through babel and T2A); a tableau too wide for a portrait page
// turns the document to landscape, one still too wide is printed in parts of columns.
#pragma once

#include <string>

#include "quarvex/outputs/handout_document.h"

// The document, in UTF-8.
std::string HandoutLatex(const CHandout& handout);

// User text made safe: every character that means something to LaTeX (\ { } $ & % # _ ^ ~ < > " '
// and the dash and quote ligatures) is written so that it prints as itself; line ends and tabs
// become blanks (the writers split a text into lines first); a character the document's fonts
// cannot show (outside Latin-1 and Cyrillic, apart from a few signs) is written as "?".
std::string LatexEscape(const std::string& text);
