#pragma once
// Texts as JSON strings, written straight into the output: the terminal program's JSON is text
// written string by string, and most of its strings (the numbers of the tableaux) need no escape.

#include <string>
#include <string_view>

namespace simplex {

// True when JSON takes the text as it is: printable ASCII without a quote or a backslash.
bool IsPlainJson(std::string_view text);

// Appends the text escaped for a JSON string, without the quotes, as nlohmann's JSON library
// writes it: a quote, a backslash, a line end, a carriage return and a tab escaped, UTF-8 kept.
// False, with `out` as it was, for a text holding anything else below U+0020, DEL, or a byte that is
// not UTF-8 (an overlong form, a surrogate, a value beyond U+10FFFF included): such a text is the
// library's to write (or to refuse).
bool AppendJsonEscaped(std::string& out, std::string_view text);

}  // namespace simplex
