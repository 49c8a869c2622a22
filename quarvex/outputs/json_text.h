// JSON text written piece by piece, for the terminal program's output: strings escaped as the
// common JSON libraries write them (quotes, backslashes and control characters escaped, other
// UTF-8 kept as it is), so that the output reads the same through any JSON reader.
//
// The output is written as text and not built as a document of a JSON library: such documents
// allocate as they are destroyed, so memory that runs out while one is alive would end the
// program without a word instead of with the memory message.
#pragma once

#include <string>
#include <string_view>

// Appends `text` as a JSON string. Text that is not valid UTF-8 (never one of the program's own)
// is refused with std::invalid_argument.
void AppendJsonString(std::string& out, std::string_view text);
