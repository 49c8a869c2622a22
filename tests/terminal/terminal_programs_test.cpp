// The three terminal programs as scripts see them: the exit status of every output they write
// (0 the run went through, 2 refused input, 1 an internal fault, memory that ran out, or output that
// could not be written), and how they end when memory runs out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "quarvex/numbers/fraction.h"
#include "simplex/solver/simp_table.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(LP_SOURCE_DIR) + "/examples/";
const std::string kNetlib = std::string(LP_SOURCE_DIR) + "/tests/data/netlib/";

struct Case {
    std::string name;
    const char* program;
    std::vector<std::string> args;
    int status;
    // Part of standard error; with an empty text, standard error must be empty.
    std::string error = "";
    // Where standard output goes (a device such as /dev/full); empty: collected.
    std::string output = "";
    std::string input = "";
};

std::string ProgramName(const char* program) { return fs::path(program).filename().string(); }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Check(const Case& c, const CProgramRun& run) {
    EXPECT_EQ(run.m_nStatus, c.status) << c.name << ": " << run.m_strErr;
    if (c.error.empty()) {
        EXPECT_EQ(run.m_strErr, "") << c.name;
    } else {
        EXPECT_NE(run.m_strErr.find(c.error), std::string::npos) << c.name << ": " << run.m_strErr;
        EXPECT_EQ(run.m_strErr.rfind(ProgramName(c.program) + ": ", 0), 0u)
            << c.name << ": " << run.m_strErr;
    }
    if (c.output.empty() && c.status != 0) {
        EXPECT_EQ(run.m_strOut, "") << c.name << ": nothing is printed after a failure";
    }
}

class TerminalPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("terminal_programs_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A file that holds "old" and may not be written.
    std::string ReadOnly(const std::string& name) const {
        std::ofstream(m_dir / name) << "old";
        fs::permissions(m_dir / name, fs::perms(0444));
        return (m_dir / name).string();
    }
    std::string Folder(const std::string& name) const {
        fs::create_directories(m_dir / name);
        return (m_dir / name).string();
    }
    std::string In(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(TerminalPrograms, ExitStatusOfEveryOutput) {
    const std::string textbook = kExamples + "textbook_max.txt";
    const std::string fullDisk = "cannot write the output: No space left on device\n";
    // The device behind a name with the picture's extension.
    fs::create_symlink("/dev/full", m_dir / "full.png");
    const std::vector<Case> cases = {
        // quarvex-solve: the text, the JSON, the dual, the workbook, the help.
        {"solve: text", QUARVEX_SOLVE, {textbook}, 0},
        {"solve: JSON", QUARVEX_SOLVE, {"--json", textbook}, 0},
        {"solve: options after the file", QUARVEX_SOLVE, {textbook, "--json"}, 0},
        {"solve: -- ends the options",
         QUARVEX_SOLVE,
         {"--json", "--", "-"},
         0,
         "",
         "",
         Read(textbook)},
        {"solve: the dual", QUARVEX_SOLVE, {"--dual", kExamples + "dual_primal.txt"}, 0},
        {"solve: the workbook", QUARVEX_SOLVE, {"--xlsx", In("run.xlsx"), textbook}, 0},
        {"solve: help", QUARVEX_SOLVE, {"--help"}, 0},
        {"solve: version", QUARVEX_SOLVE, {"--version"}, 0},
        {"solve: unknown option", QUARVEX_SOLVE, {"-x", textbook}, 2, "unknown option '-x'"},
        {"solve: an option twice",
         QUARVEX_SOLVE,
         {"--json", textbook, "--json"},
         2,
         "--json is given more than once"},
        {"solve: a number with a sign",
         QUARVEX_SOLVE,
         {"--press", "manual:+1:1", textbook},
         2,
         "--press: 'manual:+1:1' is not manual:R:K"},
        {"solve: an option for a value",
         QUARVEX_SOLVE,
         {"--xlsx", "--json", textbook},
         2,
         "--xlsx needs the name of the workbook"},
        {"solve: a missing file", QUARVEX_SOLVE, {In("absent.txt")}, 2, "absent.txt"},
        {"solve: no workbook after \"Результат\"",
         QUARVEX_SOLVE,
         {"--press", "result", "--xlsx", In("late.xlsx"), textbook},
         2,
         "the \"Excel\" button is disabled"},
        {"solve: text into a full disk", QUARVEX_SOLVE, {textbook}, 1, fullDisk, "/dev/full"},
        {"solve: JSON into a full disk",
         QUARVEX_SOLVE,
         {"--json", textbook},
         1,
         fullDisk,
         "/dev/full"},
        {"solve: the dual into a full disk",
         QUARVEX_SOLVE,
         {"--dual", kExamples + "dual_primal.txt"},
         1,
         fullDisk,
         "/dev/full"},
        {"solve: help into a full disk", QUARVEX_SOLVE, {"--help"}, 1, fullDisk, "/dev/full"},
        {"solve: workbook into a full disk",
         QUARVEX_SOLVE,
         {"--xlsx", "/dev/full", textbook},
         1,
         "--xlsx: Cannot write the workbook /dev/full: No space left on device."},
        {"solve: workbook over a read-only file",
         QUARVEX_SOLVE,
         {"--xlsx", ReadOnly("read-only.xlsx"), textbook},
         1,
         "read-only.xlsx: the file is read-only."},
        {"solve: workbook onto a folder",
         QUARVEX_SOLVE,
         {"--xlsx", Folder("folder.xlsx"), textbook},
         1,
         "folder.xlsx: it is a folder."},
        {"solve: workbook into a missing folder",
         QUARVEX_SOLVE,
         {"--xlsx", In("no/run.xlsx"), textbook},
         1,
         "--xlsx: Cannot write the workbook " + In("no/run.xlsx") + ": No such file or directory."},
#ifdef QUARVEX_PLOT
        // quarvex-plot: the picture, the help.
        {"plot: PNG", QUARVEX_PLOT, {textbook, In("p.png")}, 0},
        {"plot: SVG", QUARVEX_PLOT, {"--press", "auto", textbook, In("p.svg"), "--decimal"}, 0},
        {"plot: help", QUARVEX_PLOT, {"-h"}, 0},
        {"plot: version", QUARVEX_PLOT, {"--version"}, 0},
        {"plot: unknown option",
         QUARVEX_PLOT,
         {"--colour", textbook, In("q.png")},
         2,
         "unknown option '--colour'"},
        {"plot: an option twice",
         QUARVEX_PLOT,
         {"--size", "800x600", "--size=900x700", textbook, In("q.png")},
         2,
         "--size is given more than once"},
        {"plot: a number with a sign",
         QUARVEX_PLOT,
         {"--size", "+800x600", textbook, In("q.png")},
         2,
         "--size: '+800x600' is not WxH"},
        {"plot: a flag with a value",
         QUARVEX_PLOT,
         {"--decimal=1", textbook, In("q.png")},
         2,
         "--decimal takes no value"},
        {"plot: help into a full disk", QUARVEX_PLOT, {"--help"}, 1, fullDisk, "/dev/full"},
        {"plot: picture into a full disk",
         QUARVEX_PLOT,
         {textbook, In("full.png")},
         1,
         "Cannot write the picture " + In("full.png") + ": No space left on device."},
        {"plot: picture over a read-only file",
         QUARVEX_PLOT,
         {textbook, ReadOnly("read-only.png")},
         1,
         "read-only.png: the file is read-only."},
        {"plot: picture onto a folder",
         QUARVEX_PLOT,
         {textbook, Folder("folder.svg")},
         1,
         "folder.svg: it is a folder."},
        {"plot: picture into a missing folder",
         QUARVEX_PLOT,
         {textbook, In("no/p.png")},
         1,
         "Cannot write the picture " + In("no/p.png") + ": No such file or directory."},
#endif
        // simplex-solve: the text, the JSON, the help.
        {"simplex: text", SIMPLEX_SOLVE, {"--example"}, 0},
        {"simplex: JSON", SIMPLEX_SOLVE, {"--random=2", "3", "--json", "--presses=2"}, 0},
        {"simplex: help", SIMPLEX_SOLVE, {"--help"}, 0},
        {"simplex: version", SIMPLEX_SOLVE, {"--version"}, 0},
        {"simplex: unknown option", SIMPLEX_SOLVE, {"-x", "--example"}, 2, "unknown option '-x'"},
        {"simplex: an option twice",
         SIMPLEX_SOLVE,
         {"--random", "2", "2", "--presses", "2", "--presses", "3"},
         2,
         "--presses is given more than once"},
        {"simplex: a number with a blank",
         SIMPLEX_SOLVE,
         {"--random", "5 ", "5"},
         2,
         "--random: M (equations) must be a whole number from 1 to 50, not '5 '"},
        {"simplex: an option for a value",
         SIMPLEX_SOLVE,
         {"--random", "2", "--json"},
         2,
         "--random needs N"},
        {"simplex: text into a full disk", SIMPLEX_SOLVE, {"--example"}, 1, fullDisk, "/dev/full"},
        {"simplex: JSON into a full disk",
         SIMPLEX_SOLVE,
         {"--json", "--task"},
         1,
         fullDisk,
         "/dev/full"},
        {"simplex: help into a full disk", SIMPLEX_SOLVE, {"--help"}, 1, fullDisk, "/dev/full"},
    };
    for (const Case& c : cases) Check(c, RunProgram(c.program, c.args, c.input, c.output));
    // What could not be written over is kept as it was, and nothing is left where a write failed.
    EXPECT_EQ(Read(m_dir / "read-only.xlsx"), "old");
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.xlsx"));
    EXPECT_FALSE(fs::exists(m_dir / "no"));
    EXPECT_FALSE(fs::exists(m_dir / "late.xlsx"));
#ifdef QUARVEX_PLOT
    EXPECT_EQ(Read(m_dir / "read-only.png"), "old");
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.svg"));
    EXPECT_FALSE(fs::exists(m_dir / "q.png"));
#endif
}

// Runs the program in a shell that first limits its address space to `limit` KiB.
CProgramRun RunLimited(const char* program, std::vector<std::string> args, int limit) {
    args.insert(args.begin(),
                {"-c", "ulimit -v " + std::to_string(limit) + R"( && exec "$0" "$@")", program});
    return RunProgram("/bin/sh", args);
}

// Memory that runs out anywhere (in a step, in building the output) ends the program with its
// memory message and exit status 1, and nothing half-written on standard output; a run that gets
// the memory it needs prints all of it. The limits are far from what each run needs: the largest
// Netlib instance takes some 9 MB for every tableau of "Авто" as JSON (the output is made as the
// run goes, into a scratch file, not held as texts) and 8 MB for "Результат",
// the 50 x 50 random problem some 19 MB, a picture of 10000 x 10000 pixels 400 MB; the programs
// start in less than 10 MB (quarvex-plot, with the toolkit, in 80 MB).
TEST_F(TerminalPrograms, MemoryThatRunsOutEndsWithTheMemoryMessage) {
#ifdef LP_SANITIZED
    GTEST_SKIP() << "the sanitizers take more address space than any limit here leaves";
#endif
    const std::string quarvexMemory =
        std::string("quarvex-solve: ") + CFractionMemory().what() + "\n";
    const std::string simplexMemory =
        std::string("simplex-solve: ") + simplex::TMemoryError().what() + "\n";
    const std::string kb2 = kNetlib + "kb2.txt";
    struct Limited {
        const char* program;
        std::vector<std::string> args;
        int limit;          // KiB
        std::string error;  // all of standard error; empty: the run goes through
    };
    const std::vector<Limited> cases = {
        {QUARVEX_SOLVE, {"--json", kb2}, 6500, quarvexMemory},
        {QUARVEX_SOLVE, {kb2}, 6500, quarvexMemory},
        // Every tableau of a long run in a bounded room: 20 MB where the 20 MB of JSON were once
        // held whole.
        {QUARVEX_SOLVE, {"--json", kb2}, 20000, ""},
        {QUARVEX_SOLVE, {kb2}, 20000, ""},
        {QUARVEX_SOLVE, {"--press", "result", kb2}, 30000, ""},
        {QUARVEX_SOLVE, {"--json", kExamples + "textbook_max.txt"}, 60000, ""},
        {SIMPLEX_SOLVE, {"--random", "50", "50", "--presses", "7"}, 12000, simplexMemory},
        {SIMPLEX_SOLVE, {"--json", "--random", "50", "50", "--presses", "7"}, 12000, simplexMemory},
        // The run is made and memory runs out as its 2 MB of text is written (it takes some
        // 19 MB; with the JSON, written as it goes, 14 MB).
        {SIMPLEX_SOLVE, {"--random", "50", "50", "--presses", "7"}, 16000, simplexMemory},
        {SIMPLEX_SOLVE, {"--random", "50", "50", "--presses", "7"}, 60000, ""},
    };
    for (const Limited& c : cases) {
        std::string name = ProgramName(c.program);
        for (const std::string& arg : c.args) name += " " + fs::path(arg).filename().string();
        name += " under " + std::to_string(c.limit) + " KiB";
        const CProgramRun run = RunLimited(c.program, c.args, c.limit);
        if (c.error.empty()) {
            EXPECT_EQ(run.m_nStatus, 0) << name << ": " << run.m_strErr;
            EXPECT_EQ(run.m_strOut, RunProgram(c.program, c.args).m_strOut) << name;
        } else {
            EXPECT_EQ(run.m_nStatus, 1) << name;
            EXPECT_EQ(run.m_strErr, c.error) << name;
            EXPECT_EQ(run.m_strOut, "") << name;
        }
    }
#ifdef QUARVEX_PLOT
    // The picture is written only once it is whole.
    const CProgramRun run = RunLimited(
        QUARVEX_PLOT, {"--size", "10000x10000", kExamples + "textbook_max.txt", In("big.png")},
        300000);
    EXPECT_EQ(run.m_nStatus, 1);
    EXPECT_EQ(run.m_strErr, "quarvex-plot: Cannot write the picture " + In("big.png") +
                                ": the PNG could not be made.\n");
    EXPECT_FALSE(fs::exists(m_dir / "big.png"));
#endif
}

// A dense 50 x 50 problem of ten-digit coefficients, the same every time: its "Результат" needs
// some 9 MB, most of it GMP's (a value of 64 bits or more at every step).
std::string DenseTenDigitProblem() {
    std::uint64_t state = 98;
    auto next = [&state](std::int64_t low, std::int64_t high) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return low + static_cast<std::int64_t>((state >> 11) %
                                               static_cast<std::uint64_t>(high - low + 1));
    };
    constexpr int n = 50;
    std::string text = std::to_string(n) + " " + std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) text += std::to_string(next(-2147483647, 2147483647)) + " ";
        text += "<= " + std::to_string(next(1, 2147483647)) + "\r\n";
    }
    text += "max\r\n";
    for (int j = 0; j < n; ++j)
        text += std::to_string(next(1, 2147483647)) + (j < n - 1 ? " " : "");
    return text + "\r\n";
}

// Memory that runs out at any point of a run, inside GMP too, ends the program with its memory
// message and exit status 1, never by a signal (GMP cannot be left by an exception: a number it
// was changing could be freed twice), and nothing half-written on standard output. Every limit
// from where the programs start to beyond what each run needs, in small steps (before, the dense
// problem's run crashed with a double free at some of them).
TEST_F(TerminalPrograms, MemoryThatRunsOutNeverEndsByASignal) {
#ifdef LP_SANITIZED
    GTEST_SKIP() << "the sanitizers take more address space than any limit here leaves";
#endif
    const fs::path dense = m_dir / "dense_ten_digits.txt";
    std::ofstream(dense, std::ios::binary) << DenseTenDigitProblem();
    struct Run {
        const char* program;
        std::vector<std::string> args;
        std::string memory;  // the memory message, all of standard error
        int from, to, step;  // the limits, KiB
    };
    const std::vector<Run> runs = {
        {QUARVEX_SOLVE,
         {"--press", "result", dense.string()},
         std::string("quarvex-solve: ") + CFractionMemory().what() + "\n",
         5000,
         14000,
         250},
        {QUARVEX_SOLVE,
         {"--json", kNetlib + "kb2.txt"},
         std::string("quarvex-solve: ") + CFractionMemory().what() + "\n",
         5000,
         20000,
         500},
        {SIMPLEX_SOLVE,
         {"--json", "--random", "50", "50", "--presses", "7"},
         std::string("simplex-solve: ") + simplex::TMemoryError().what() + "\n",
         5000,
         40000,
         1000},
    };
    for (const Run& r : runs) {
        const std::string whole = RunProgram(r.program, r.args).m_strOut;
        // The limits run side by side; the results do not depend on how many do.
        std::vector<std::future<std::string>> checks;
        for (int limit = r.from; limit <= r.to; limit += r.step) {
            checks.push_back(std::async(std::launch::async, [&r, &whole, limit]() -> std::string {
                const CProgramRun run = RunLimited(r.program, r.args, limit);
                const std::string at = " under " + std::to_string(limit) + " KiB";
                // Below what the loader needs, the program does not start at all.
                if (run.m_nStatus == 127 &&
                    run.m_strErr.find("error while loading shared libraries") != std::string::npos)
                    return {};
                if (run.m_nStatus == 0)
                    return run.m_strOut == whole ? std::string() : "incomplete output" + at;
                if (run.m_nStatus != 1) return "exit status " + std::to_string(run.m_nStatus) + at;
                if (run.m_strErr != r.memory) return "standard error '" + run.m_strErr + "'" + at;
                if (!run.m_strOut.empty()) return "half-written output" + at;
                return {};
            }));
            if (checks.size() == 8) {
                for (auto& check : checks) EXPECT_EQ(check.get(), "") << ProgramName(r.program);
                checks.clear();
            }
        }
        for (auto& check : checks) EXPECT_EQ(check.get(), "") << ProgramName(r.program);
    }
}

}  // namespace
