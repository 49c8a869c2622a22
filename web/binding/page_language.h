// The language of the page: the module's texts (lp::texts) and the catalog the page's own texts
// are looked up in, chosen together so that the page and the runs it shows speak one language.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Chooses the first language of `preferred` that has a catalog (browser tags such as "en-US"
// count by their language, "en"), the source language when none has, and answers with what the
// page needs to translate its own texts in it:
//   "language"   the code chosen ("ru", "en")
//   "available"  every code the module can show, the source language first
//   "texts"      translation by source text; an entry with a context is keyed
//                "context\u0004text", as gettext keys it
//   "plurals"    the forms of each plural entry, keyed "singular\u0000plural" by its source
//                texts (TrN's first and last Russian form)
//   "pluralForm" the form number for n = 0..199; for larger n the form of 100 + n % 100 (every
//                rule gettext's catalogs use depends on n % 100 and on small n only)
// The source language has no catalog: its texts, plurals and forms are empty (the page keeps
// its Russian and the Russian rule).
nlohmann::json ChoosePageLanguage(const std::vector<std::string>& preferred);
