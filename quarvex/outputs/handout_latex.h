// The handout (handout_document.h) as one self-contained LaTeX file, for teachers: pdflatex
// compiles it in one run (Russian through babel and T2A); a tableau too wide for a portrait page
// turns the document to landscape, one still too wide is printed in parts of columns. A table whose
// header may wrap (the sensitivity report's) wraps it or is split instead of turning the document.
#pragma once

#include <functional>
#include <string>

#include "quarvex/outputs/handout_document.h"

// Writes a handout given a part at a time: the document's body goes to `body` piece by piece; the
// preamble, which says what the whole body needs (landscape pages for a wide table, a width
// register for each column of the widest part), comes once the body is finished and goes before
// it.
class CLatexWriter : public CHandoutSink {
public:
    explicit CLatexWriter(std::function<void(std::string&)> body) : m_body(std::move(body)) {}
    void Title(const std::string& title) override;
    void Section(const std::string& title, bool answer) override;
    void Block(const CHandoutBlock& block) override;
    void Finish() override;
    std::string Preamble() const;

private:
    // Digits a line of a table holds at the document's table font (\small): A4 portrait or
    // landscape, 15 mm margins, with a little to spare for bold headers.
    static constexpr int kPortraitChars = 100;
    static constexpr int kLandscapeChars = 150;
    int Width() const { return m_bLandscape ? kLandscapeChars : kPortraitChars; }
    void EndLines(std::string& out);
    // The end of a section: its fixed-width lines, and the box that holds the answer.
    void EndSection(std::string& out);
    // Hands a piece of the body on, noting whether it needs the symbol fonts.
    void Emit(std::string& out);

    std::function<void(std::string&)> m_body;
    bool m_bLandscape = false;
    bool m_bInLines = false;
    bool m_bSymbols = false;   // a straight quote or a grave accent is printed
    bool m_bDelta = false;     // a Δ is printed (\Delta of the mathematics fonts)
    bool m_bTogether = false;  // in the section held on one page (the answer)
    std::size_t m_nColumns = 1;
};

// The whole document, in UTF-8.
std::string HandoutLatex(const CHandout& handout);

// User text made safe: every character that means something to LaTeX (\ { } $ & % # _ ^ ~ < > " '
// and the dash and quote ligatures) is written so that it prints as itself; line ends and tabs
// become blanks (the writers split a text into lines first); a character the document's fonts
// cannot show (outside Latin-1 and Cyrillic, apart from a few signs) is written as "?".
std::string LatexEscape(const std::string& text);
