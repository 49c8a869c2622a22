// The program chooses its language at start, from the environment, before it shows or prints
// anything: its help names the menu commands as its window shows them in that language.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

// Sets an environment variable for the life of the object (unset when value is null).
class CEnvironment {
public:
    CEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* before = std::getenv(name)) m_before = before;
        m_had = std::getenv(name) != nullptr;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~CEnvironment() {
        if (m_had)
            ::setenv(m_name, m_before.c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    const char* m_name;
    std::string m_before;
    bool m_had = false;
};

}  // namespace

TEST(StartLanguage, TheHelpNamesTheMenuInTheLanguageOfTheEnvironment) {
    struct Case {
        const char* lang;
        const char* language;
        const char* menu;
    } cases[] = {
        {"C.UTF-8", nullptr, "\"Файл\" -> \"Открыть\""},
        {"ru_RU.UTF-8", nullptr, "\"Файл\" -> \"Открыть\""},
        {"en_US.UTF-8", nullptr, "\"File\" -> \"Open\""},
        {"en_GB.UTF-8", nullptr, "\"File\" -> \"Open\""},
        // LANGUAGE, a list of languages, comes before the locale's own.
        {"ru_RU.UTF-8", "en:ru", "\"File\" -> \"Open\""},
        {"en_US.UTF-8", "ru", "\"Файл\" -> \"Открыть\""},
        // A language without a catalog is the program's own.
        {"de_DE.UTF-8", nullptr, "\"Файл\" -> \"Открыть\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " LANGUAGE=" + (c.language ? c.language : "(unset)"));
        CEnvironment lang("LANG", c.lang), language("LANGUAGE", c.language);
        const CProgramRun run = RunProgram(QUARVEX_PROGRAM, {"--help"});
        EXPECT_EQ(run.m_nStatus, 0);
        EXPECT_NE(run.m_strOut.find(c.menu), std::string::npos) << run.m_strOut;
    }
}
