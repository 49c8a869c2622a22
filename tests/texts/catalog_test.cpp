// The catalogs in po/: each reads, each entry has its translation with the same %1 .. %9 as the
// Russian, no translation keeps a Cyrillic letter, and each is built into the programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "texts/po_catalog.h"
#include "texts/texts.h"

namespace lp::texts {
namespace {

std::vector<std::filesystem::path> CatalogFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(LP_SOURCE_DIR "/po"))
        if (entry.path().extension() == ".po") files.push_back(entry.path());
    return files;
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::multiset<std::string> Places(const std::string& text) {
    std::multiset<std::string> places;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            places.insert(text.substr(i, 2));
    // A text may use a place twice in one language and once in another; what matters is which.
    std::multiset<std::string> once;
    for (const auto& p : places)
        if (!once.count(p)) once.insert(p);
    return once;
}

// Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
bool HasCyrillic(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}

TEST(Catalogs, EveryEntryIsTranslatedWithTheSamePlaces) {
    const auto files = CatalogFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string error;
        auto catalog = CPoCatalog::Parse(Read(file), &error);
        ASSERT_TRUE(catalog) << error;
        EXPECT_EQ(catalog->HeaderField("Language"), file.stem().string());
        EXPECT_EQ(catalog->HeaderField("Content-Type"), "text/plain; charset=UTF-8");
        for (const CPoEntry& e : catalog->Entries()) {
            SCOPED_TRACE(e.m_source);
            EXPECT_FALSE(e.m_bFuzzy) << "a fuzzy entry is not shown: check it and drop the flag";
            for (std::size_t form = 0; form < e.m_translations.size(); ++form) {
                const std::string& translation = e.m_translations[form];
                EXPECT_FALSE(translation.empty()) << "form " << form << " is not translated";
                EXPECT_FALSE(HasCyrillic(translation)) << translation;
                const std::string& source =
                    form == 0 || e.m_sourcePlural.empty() ? e.m_source : e.m_sourcePlural;
                // A plural's singular may name its number in words ("one step") rather than %1.
                if (e.m_sourcePlural.empty() || form != 0) {
                    EXPECT_EQ(Places(translation), Places(source)) << translation;
                }
                // The texts' line breaks are part of the layout: the log's "\r\n", a box's "\n".
                EXPECT_EQ(translation.ends_with("\r\n"), source.ends_with("\r\n")) << translation;
                EXPECT_EQ(translation.ends_with("\n"), source.ends_with("\n")) << translation;
            }
        }
    }
}

TEST(Catalogs, EveryCatalogIsBuiltIn) {
    const auto available = AvailableLanguages();
    for (const auto& file : CatalogFiles()) {
        const std::string code = file.stem().string();
        EXPECT_NE(std::find(available.begin(), available.end(), code), available.end()) << code;
        std::string error;
        auto catalog = CPoCatalog::Parse(Read(file), &error);
        ASSERT_TRUE(catalog) << error;
        ASSERT_TRUE(UseLanguage(code));
        for (const CPoEntry& e : catalog->Entries()) {
            if (!e.m_sourcePlural.empty() || e.m_bFuzzy) continue;
            const char* shown = e.m_context.empty()
                                    ? Tr(e.m_source.c_str())
                                    : TrCtx(e.m_context.c_str(), e.m_source.c_str());
            EXPECT_EQ(shown, e.m_translations[0]);
        }
        UseLanguage(kSourceLanguage);
    }
}

}  // namespace
}  // namespace lp::texts
