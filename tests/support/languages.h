// Window tests in each language the programs show: the texts are chosen when a window is made, so
// a test that checks what every language must keep (texts that fit, access keys, the keyboard
// walk) makes its windows once per language. Russian, the program's own, comes back afterwards
// for the tests that follow.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/scoped_language.h"
#include "texts/texts.h"

namespace lp_test {

// Runs body once in each language, the language named in every failure.
template <class Body>
void InEachLanguage(Body body) {
    for (const std::string& code : lp::texts::AvailableLanguages()) {
        SCOPED_TRACE("language " + code);
        ScopedLanguage language(code);
        body();
    }
}

// Whether a text holds a Cyrillic letter.
inline bool HasCyrillic(const QString& text) {
    for (const QChar ch : text)
        if (ch.script() == QChar::Script_Cyrillic) return true;
    return false;
}

}  // namespace lp_test
