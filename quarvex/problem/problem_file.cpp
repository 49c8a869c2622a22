#include "quarvex/problem/problem_file.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quarvex/files/output_file.h"
#include "quarvex/numbers/parse_cell.h"
#include "texts/texts.h"
#include "texts/utf8.h"

using lp::texts::Fill;
using lp::texts::Tr;

namespace {

// ---- texts ----------------------------------------------------------------------------------------

// The characters the reader takes as white space between words (those of the C locale).
bool IsFileSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

bool HasFileSpace(std::string_view text) {
    for (char ch : text)
        if (IsFileSpace(ch)) return true;
    return false;
}

// A word as a message shows it: quoted, cut short when long, its control characters escaped.
std::string Quoted(std::string_view word) {
    const std::size_t end = CharactersEnd(word, 24);
    std::string shown = EscapedText(word.substr(0, end));
    if (end < word.size()) shown += "…";
    return Fill(lp::texts::TrCtx("имя в кавычках", "«%1»"), {shown});
}

// What a word of the file stands for, in the two grammatical cases the messages need.
struct CItemName {
    std::string m_strNominative;  // "значение 2 переменной 1 уравнения"
    std::string m_strGenitive;    // "значения 2 переменной 1 уравнения"
};

CItemName CoefficientName(int variable, int equation) {
    const std::string v = std::to_string(variable), e = std::to_string(equation);
    return {Fill(Tr("значение %1 переменной %2 уравнения"), {v, e}),
            Fill(Tr("значения %1 переменной %2 уравнения"), {v, e})};
}
CItemName SignName(int equation) {
    const std::string e = std::to_string(equation);
    return {Fill(Tr("знак %1 уравнения"), {e}), Fill(Tr("знака %1 уравнения"), {e})};
}
CItemName RhsName(int equation) {
    const std::string e = std::to_string(equation);
    return {Fill(Tr("значение правой части %1 уравнения"), {e}),
            Fill(Tr("значения правой части %1 уравнения"), {e})};
}
CItemName ObjectiveName(int variable) {
    const std::string v = std::to_string(variable);
    return {Fill(Tr("значение %1 коэффициента целевой функции"), {v}),
            Fill(Tr("%1 коэффициента целевой функции"), {v})};
}
CItemName CaptionName(int column) {
    const std::string k = std::to_string(column);
    return {Fill(Tr("подпись %1 столбца"), {k}), Fill(Tr("подписи %1 столбца"), {k})};
}

// "Нельзя записать в файл <name>: <why>".
CProblemFileFault UnwritableFault(const CItemName& name, const std::string& why) {
    return CProblemFileFault{
        Fill(Tr("Нельзя записать в файл %1: %2"), {name.m_strNominative, why})};
}

std::string LongWordText(std::size_t limit) {
    return Fill(Tr("длиннее %1 знаков"), {std::to_string(limit)});
}

// "Слишком длинный текст в файле: <name> длиннее <limit> знаков".
CProblemFileFault LongWordFault(const CItemName& name, std::size_t limit) {
    return CProblemFileFault{Fill(Tr("Слишком длинный текст в файле: %1 длиннее %2 знаков"),
                                  {name.m_strNominative, std::to_string(limit)})};
}

// ---- encodings ------------------------------------------------------------------------------------

// Converts `input` between two encodings with iconv. On an invalid or unrepresentable sequence
// returns nothing and sets `failedAt` to the offset of the first byte that could not be converted.
std::optional<std::string> Convert(const char* from, const char* to, std::string_view input,
                                   std::size_t* failedAt = nullptr) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string output;
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer.data(), buffer.size() - outLeft);
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;  // EILSEQ: not valid or not representable; EINVAL: cut off at the end
            break;
        }
    }
    iconv_close(cd);
    if (!ok) {
        if (failedAt) *failedAt = static_cast<std::size_t>(in - input.data());
        return std::nullopt;
    }
    return output;
}

// Pure ASCII is valid UTF-8 without asking iconv, which would load a converter module first.
bool IsValidUtf8(std::string_view bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    return ascii || Convert("UTF-8", "UTF-32LE", bytes).has_value();
}

bool HasHighBytes(std::string_view bytes) {
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80u) return true;
    return false;
}

// The bytes to store for the UTF-8 text of a whole file: Windows-1251 where every character has a
// code there and the result cannot be mistaken for UTF-8 on reading; UTF-8 otherwise.
std::variant<std::string, CProblemFileFault> EncodeFile(const std::string& text) {
    if (!IsValidUtf8(text))
        return CProblemFileFault{
            Tr("Задачу нельзя записать в файл: её тексты не в кодировке UTF-8")};
    std::optional<std::string> cp1251 = Convert("UTF-8", "CP1251", text);
    if (!cp1251) return text;  // a character outside Windows-1251: UTF-8 keeps it
    if (HasHighBytes(*cp1251) && IsValidUtf8(*cp1251)) return text;
    return *cp1251;
}

// ---- writing --------------------------------------------------------------------------------------

// The word that carries a number cell: the text as typed when it is one word; otherwise, when the
// cell reads as a number (a mixed number, blanks around a number), its common fraction.
std::variant<std::string, CProblemFileFault> NumberWord(const std::string& text,
                                                        const CItemName& name) {
    if (!text.empty() && !HasFileSpace(text) && CodePointCount(text) <= kMaxFileWord) return text;
    const CFraction value = ParseCell(text);
    if (!IsParseFailure(value)) {
        // A common fraction whose parts leave 32 bits (2147483647 1/2 is 4294967295/2) would not
        // read back as a number: such a cell has no one-word equivalent.
        std::string word = value.ToString();
        if (!IsParseFailure(ParseCell(word))) return word;
        return UnwritableFault(name, Tr("в тексте есть пробел, а простая дробь этого числа "
                                        "слишком велика"));
    }
    const char* reason = text.empty() ? Tr("текст пуст")
                         : HasFileSpace(text) ? Tr("в тексте есть пробел, и это не число")
                                              : nullptr;
    return UnwritableFault(name, reason ? std::string(reason) : LongWordText(kMaxFileWord));
}

std::variant<std::string, CProblemFileFault> SignWord(const std::string& text,
                                                      const CItemName& name) {
    if (text.empty()) return UnwritableFault(name, Tr("текст пуст"));
    if (HasFileSpace(text)) return UnwritableFault(name, Tr("в тексте есть пробел"));
    if (CodePointCount(text) > kMaxFileWord)
        return UnwritableFault(name, LongWordText(kMaxFileWord));
    return text;
}

// A caption's blanks, and an empty caption, become no-break spaces.
std::variant<std::string, CProblemFileFault> CaptionWord(const std::string& text,
                                                         const CItemName& name) {
    static const std::string kNoBreakSpace = "\u00A0";
    std::string word;
    for (char ch : text) {
        if (IsFileSpace(ch))
            word += kNoBreakSpace;
        else
            word += ch;
    }
    if (word.empty()) word = kNoBreakSpace;
    if (CodePointCount(word) > kMaxFileWord)
        return UnwritableFault(name, LongWordText(kMaxFileWord));
    return word;
}

// ---- reading --------------------------------------------------------------------------------------

class CWordReader {
public:
    explicit CWordReader(std::string_view text) : m_text(text) {}

    // The next word, or nothing at the end of the text.
    std::optional<std::string_view> Next() {
        while (m_pos < m_text.size() && IsFileSpace(m_text[m_pos])) ++m_pos;
        if (m_pos == m_text.size()) return std::nullopt;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsFileSpace(m_text[m_pos])) ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// One size word: decimal digits only (leading zeros allowed), 1..100.
std::optional<int> SizeValue(std::string_view word) {
    while (word.size() > 1 && word.front() == '0') word.remove_prefix(1);
    if (word.empty() || word.size() > 3) return std::nullopt;
    int value = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value < kMinProblemSize || value > kMaxProblemSize) return std::nullopt;
    return value;
}

std::variant<std::string, CProblemFileFault> Decode(std::string_view bytes) {
    if (bytes.size() > kMaxProblemFileBytes)
        return CProblemFileFault{Tr("Файл слишком велик для файла задачи")};
    if (bytes.find('\0') != std::string_view::npos)
        return CProblemFileFault{Tr("Это не текстовый файл задачи: в нём есть нулевые байты")};
    // Editors may start a file with a UTF-8 byte-order mark: it is no part of the first word,
    // whatever encoding the rest is in.
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::string_view body = bytes;
    if (body.substr(0, kBom.size()) == kBom) body.remove_prefix(kBom.size());
    if (IsValidUtf8(body)) return std::string(body);
    std::size_t failedAt = 0;
    std::optional<std::string> text = Convert("CP1251", "UTF-8", body, &failedAt);
    if (!text) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(body[failedAt])));
        return CProblemFileFault{Fill(Tr("Файл не в кодировке UTF-8 и не в Windows-1251: байт %1 "
                                         "(смещение %2) не является знаком"),
                                      {code, std::to_string(failedAt)})};
    }
    return *text;
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

std::variant<std::string, CProblemFileFault> ProblemToFileText(const CTypedProblem& problem) {
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
    std::string text = std::to_string(m) + " " + std::to_string(n) + "\r\n";

    // Appends a word and its space, or hands the fault on.
    auto append =
        [&text](
            std::variant<std::string, CProblemFileFault> word) -> std::optional<CProblemFileFault> {
        if (auto* fault = std::get_if<CProblemFileFault>(&word)) return *fault;
        text += std::get<std::string>(word);
        text += ' ';
        return std::nullopt;
    };

    for (int i = 1; i <= m; ++i) {
        for (int c = 0; c <= n + 1; ++c) {
            const std::string& cell = problem.MatrixCell(i, c);
            std::optional<CProblemFileFault> fault;
            if (c < n)
                fault = append(NumberWord(cell, CoefficientName(c + 1, i)));
            else if (c == n)
                fault = append(SignWord(cell, SignName(i)));
            else
                fault = append(NumberWord(cell, RhsName(i)));
            if (fault) return *fault;
        }
        text += "\r\n";
    }
    text += problem.m_strGoal == "Max" ? "max\r\n" : "min\r\n";
    for (int c = 0; c < n; ++c)
        if (auto fault = append(NumberWord(problem.FunctionCell(c), ObjectiveName(c + 1))))
            return *fault;
    text += "\r\n";
    // The names of a split (y1' and y1'' for the free dual variable of an "=" row) go out as the
    // captions: they are the names of these columns, and a dual of the opened file merges them.
    const std::vector<std::string>& captions =
        problem.m_splitNames.empty() ? problem.m_columnCaptions : problem.m_splitNames;
    for (std::size_t k = 0; k < captions.size(); ++k)
        if (auto fault = append(CaptionWord(captions[k], CaptionName(static_cast<int>(k) + 1))))
            return *fault;
    return EncodeFile(text);
}

std::variant<CTypedProblem, CProblemFileFault> ProblemFromFileText(std::string_view bytes,
                                                                   const CTypedProblem& current) {
    std::variant<std::string, CProblemFileFault> decoded = Decode(bytes);
    if (auto* fault = std::get_if<CProblemFileFault>(&decoded)) return *fault;
    const std::string& text = std::get<std::string>(decoded);
    CWordReader reader(text);

    // The next word, which must be there and fit its limit. `name` makes the item's name for the
    // fault, only when there is one.
    std::optional<CProblemFileFault> fault;
    auto take = [&](auto name, std::size_t limit) -> std::optional<std::string_view> {
        std::optional<std::string_view> word = reader.Next();
        if (!word) {
            fault = CProblemFileFault{Fill(Tr("Файл обрывается: нет %1"), {name().m_strGenitive})};
            return std::nullopt;
        }
        if (CodePointCount(*word) > limit) {
            fault = LongWordFault(name(), limit);
            return std::nullopt;
        }
        return word;
    };

    int sizes[2] = {0, 0};
    // The size missing ("Файл обрывается: нет …"), and the message of a size out of its range.
    const char* sizeTexts[2][2] = {
        {lp::texts::N_("числа уравнений"),
         lp::texts::N_("Число уравнений в файле должно быть целым от %1 до %2, а записано %3")},
        {lp::texts::N_("числа переменных"),
         lp::texts::N_("Число переменных в файле должно быть целым от %1 до %2, а записано %3")}};
    for (int s = 0; s < 2; ++s) {
        std::optional<std::string_view> word = reader.Next();
        if (!word)
            return CProblemFileFault{Fill(Tr("Файл обрывается: нет %1"), {Tr(sizeTexts[s][0])})};
        std::optional<int> value = SizeValue(*word);
        if (!value)
            return CProblemFileFault{Fill(
                Tr(sizeTexts[s][1]),
                {std::to_string(kMinProblemSize), std::to_string(kMaxProblemSize), Quoted(*word)})};
        sizes[s] = *value;
    }
    const int m = sizes[0];
    const int n = sizes[1];

    CTypedProblem problem = current;
    problem.m_nEquations = m;
    problem.m_nVariables = n;
    problem.SetupGrids();

    for (int i = 1; i <= m; ++i) {
        for (int c = 0; c <= n + 1; ++c) {
            auto name = [&] {
                return c < n ? CoefficientName(c + 1, i) : c == n ? SignName(i) : RhsName(i);
            };
            std::optional<std::string_view> word = take(name, kMaxFileWord);
            if (!word) return *fault;
            problem.MatrixCell(i, c) = std::string(*word);
        }
    }
    std::optional<std::string_view> goal = take(
        [] {
            return CItemName{Tr("цель"), Tr("цели (max или min)")};
        },
        kMaxFileGoalWord);
    if (!goal) return *fault;
    problem.m_strGoal = (*goal == "Max" || *goal == "max" || *goal == "MAX") ? "Max" : "Min";
    for (int c = 0; c < n; ++c) {
        std::optional<std::string_view> word =
            take([c] { return ObjectiveName(c + 1); }, kMaxFileWord);
        if (!word) return *fault;
        problem.FunctionCell(c) = std::string(*word);
    }
    // Captions: at most one per column, as many as the file holds.
    for (int k = 1; k <= n + 1; ++k) {
        std::optional<std::string_view> word = reader.Next();
        if (!word) break;
        if (CodePointCount(*word) > kMaxFileWord)
            return LongWordFault(CaptionName(k), kMaxFileWord);
        const auto index = static_cast<std::size_t>(k - 1);
        if (index < problem.m_columnCaptions.size())
            problem.m_columnCaptions[index] = std::string(*word);
        else
            problem.m_columnCaptions.emplace_back(*word);
        // The caption read heads its column at once, in dual mode too, as the editor's open
        // command does; the other headers stay as the grids were set up.
        if (k <= n) {
            problem.m_matrix[0][index] = std::string(*word);
            problem.m_function[0][index] = std::string(*word);
        } else {
            problem.m_matrix[0][static_cast<std::size_t>(n + 1)] = std::string(*word);
        }
    }
    return problem;
}

std::optional<CProblemFileFault> WriteProblemFile(const std::string& path,
                                                  const CTypedProblem& problem) {
    std::variant<std::string, CProblemFileFault> encoded = ProblemToFileText(problem);
    if (auto* fault = std::get_if<CProblemFileFault>(&encoded)) return *fault;
    return WriteProblemBytes(path, std::get<std::string>(encoded));
}

std::optional<CProblemFileFault> WriteProblemBytes(const std::string& path,
                                                   std::string_view bytes) {
    const std::string shown = Fill(lp::texts::TrCtx("имя в кавычках", "«%1»"), {EscapedText(path)});
    if (path.empty()) return CProblemFileFault{Tr("Не указано имя файла")};
    auto fault = [&shown](int error) {
        return CProblemFileFault{
            Fill(Tr("Не удаётся записать файл %1: %2"), {shown, ErrnoText(error)})};
    };

    const std::optional<COutputFileFault> failed = WriteOutputFile(path, bytes);
    if (!failed) return std::nullopt;
    switch (failed->m_kind) {
        case COutputFileFault::Kind::Folder:
            return CProblemFileFault{Fill(Tr("Не удаётся записать файл %1: это папка"), {shown})};
        case COutputFileFault::Kind::ReadOnly:
            return CProblemFileFault{
                Fill(Tr("Файл %1 только для чтения: задача в него не записана"), {shown})};
        case COutputFileFault::Kind::FolderTakesNoFile:
            return CProblemFileFault{
                Fill(Tr("Не удаётся записать файл %1: в его папке нельзя создавать файлы, а "
                        "переписывать файл на месте небезопасно: при сбое пропали бы и старая, и "
                        "новая задача. Файл оставлен как был; сохраните задачу в другую папку"),
                     {shown})};
        case COutputFileFault::Kind::System: break;
    }
    return fault(failed->m_nError);
}

std::variant<CTypedProblem, CProblemFileFault> ReadProblemFile(const std::string& path,
                                                               const CTypedProblem& current) {
    const std::string shown = Fill(lp::texts::TrCtx("имя в кавычках", "«%1»"), {EscapedText(path)});
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return CProblemFileFault{
            Fill(Tr("Не удаётся открыть файл %1: %2"), {shown, ErrnoText(errno)})};
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        if (bytes.size() > kMaxProblemFileBytes) {
            std::fclose(file);
            return CProblemFileFault{Fill(Tr("Файл %1 слишком велик для файла задачи"), {shown})};
        }
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file)) {
        const int error = errno;
        std::fclose(file);
        return CProblemFileFault{
            Fill(Tr("Не удаётся прочитать файл %1: %2"), {shown, ErrnoText(error)})};
    }
    std::fclose(file);
    return ProblemFromFileText(bytes, current);
}
