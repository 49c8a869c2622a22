// The handout (handout_document.h) as one self-contained web page, for everyone: UTF-8 with its
// styles inside, no script, nothing fetched; in print each tableau starts a page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "quarvex/outputs/handout_document.h"

// Writes a handout given a part at a time, each piece of the page to `write` as it is made.
class CHtmlWriter : public CHandoutSink {
public:
    explicit CHtmlWriter(std::function<void(std::string&)> write) : m_write(std::move(write)) {}
    void Title(const std::string& title) override;
    void Section(const std::string& title, bool answer) override;
    void Block(const CHandoutBlock& block) override;
    void Finish() override;

private:
    std::function<void(std::string&)> m_write;
};

// The whole page, in UTF-8.
std::string HandoutHtml(const CHandout& handout);

// & < > " ' as entities; control characters other than line ends dropped.
std::string HtmlEscape(const std::string& text);
// The same, appended to `out`.
void AppendHtmlEscaped(std::string& out, std::string_view text);
