// quarvex-solve and quarvex-plot on LP and MPS files: each Netlib MPS file gives the run of its
// problem file, --lp writes the problem (or its dual) as CPLEX LP, and what cannot be read or
// written is refused with its message and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quarvex/problem/lp_file.h"
#include "quarvex/problem/problem_file.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kNetlib = fs::path(LP_SOURCE_DIR) / "tests/data/netlib";
// The trailing slash matters: the tests append file names with plain string +, not with the path
// operator.
const std::string kExamples = std::string(LP_SOURCE_DIR) + "/examples/";

// Gives each test a folder of its own, made before it and removed after it. File puts inputs
// there, Solve runs quarvex-solve on them, and Read fetches what the program wrote.
class LpFilesCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at once apart, and the test name keeps tests
        // within one process apart.
        m_dir = fs::temp_directory_path() /
                ("quarvex_lp_cli_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown can leave a folder under a process id that is later
        // reused, so old files are cleared first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed deletion here instead of throwing, so
        // cleanup cannot fail a test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string File(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is flushed before
        // a program opens the file. Binary mode keeps "\r\n" as given.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // A file that cannot be opened reads as "", so check the exit status before comparing two
    // outputs: two missing files would look equal.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static CProgramRun Solve(const std::vector<std::string>& args, const std::string& input = "") {
        return RunProgram(QUARVEX_SOLVE, args, input);
    }

    fs::path m_dir;
};

// The problem files carry no captions; given the MPS file's column names, the whole JSON of the
// run (every tableau, the log, the boxes, the outcome) is the same, byte for byte.
TEST_F(LpFilesCli, EachNetlibMpsFileGivesTheRunOfItsProblemFile) {
    for (const auto& entry : fs::directory_iterator(kNetlib)) {
        if (entry.path().extension() != ".mps") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto mps = ReadLpFile(entry.path().string(), CProblemFormat::Mps);
        auto text = ReadProblemFile((kNetlib / (name + ".txt")).string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(mps));
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(text));
        CTypedProblem captioned = std::get<CTypedProblem>(text);
        // Only the captions are borrowed. Numbers, signs and goal still come from the .txt file,
        // so the comparison below covers both readers.
        captioned.m_columnCaptions = std::get<CTypedProblem>(mps).m_columnCaptions;
        const std::string captionedPath = Path(name + ".txt");
        // An empty result means the file was written. The copy goes to the test's folder, leaving
        // the Netlib data untouched.
        ASSERT_FALSE(WriteProblemFile(captionedPath, captioned).has_value());

        const CProgramRun fromMps = Solve({"--press", "result", "--json", entry.path().string()});
        const CProgramRun fromText = Solve({"--press", "result", "--json", captionedPath});
        ASSERT_EQ(fromMps.m_nStatus, 0) << fromMps.m_strErr;
        ASSERT_EQ(fromText.m_nStatus, 0) << fromText.m_strErr;
        // Without this, two outputs that both lack a result could still compare equal.
        EXPECT_NE(fromMps.m_strOut.find("\"outcome\""), std::string::npos);
        // Comparing inside EXPECT_TRUE keeps a failure to the short message, where EXPECT_EQ would
        // print both JSON texts.
        EXPECT_TRUE(fromMps.m_strOut == fromText.m_strOut)
            << "the JSON of the MPS file differs from the problem file's";
    }
}

TEST_F(LpFilesCli, LpWritesTheProblemOrItsDualAsCplexLp) {
    const std::string out = Path("problem.lp");
    CProgramRun run = Solve({"--lp", out, kExamples + "textbook_max.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut, "");
    EXPECT_EQ(Read(out),
              "\\* Problem: quarvex *\\\n\nMaximize\n obj: + 3 x1 + 2 x2\n\nSubject To\n"
              " r_1: + 1 x1 + 1 x2 <= 4\n r_2: + 1 x1 + 3 x2 <= 6\n\nEnd\n");
    // "-" is standard output; the file written reads back and solves as the problem file does.
    run = Solve({"--lp=-", kExamples + "textbook_max.txt"});
    EXPECT_EQ(run.m_strOut, Read(out));
    const CProgramRun again = Solve({out});
    ASSERT_EQ(again.m_nStatus, 0) << again.m_strErr;
    // The corners confirm the plan: (4, 0) gives 3*4 + 2*0 = 12, (3, 1) gives 11 and (0, 2) gives
    // 4.
    EXPECT_NE(again.m_strOut.find("План оптимален x* = (4, 0)"), std::string::npos)
        << again.m_strOut;
    // The dual, with its y names; a free variable's row is "=".
    run = Solve({"--dual", "--free", "2", "--lp", "-", kExamples + "dual_primal.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut,
              "\\* Problem: quarvex *\\\n\nMinimize\n obj: + 4 y1 - 3 y2\n\nSubject To\n"
              " r_1: + 1 y1 - 3 y2 >= 5\n r_2: + 2 y1 - 1 y2 = 4\n\nEnd\n");
}

TEST_F(LpFilesCli, RefusalsSayWhyAndWriteNothing) {
    const std::string integer =
        File("int.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 1\nGeneral\n x\nEnd\n");
    // 1/3 has no finite decimal form, so this problem cannot be written as LP text.
    const std::string third = File("third.txt", "1 1\r\n1/3 <= 1 \r\nmax\r\n1 \r\n");
    const std::string kept = File("kept.lp", "old");
    // The message is a fragment to find in the error output, not the whole text.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 marks refused input or options. The last case has valid ones but a target in a
    // folder that does not exist, so the write itself fails with status 1.
    const Case cases[] = {
        {{"--json", integer}, 2, "«x» целочисленная"},
        {{"--lp", kept, third}, 2, "1/3"},
        {{"--lp", kept, "--json", kExamples + "textbook_max.txt"}, 2, "--lp writes the problem"},
        {{"--lp", "", kExamples + "textbook_max.txt"}, 2, "--lp needs a file name"},
        {{"--lp", Path("no/such/folder/out.lp"), kExamples + "textbook_max.txt"},
         1,
         "Не удаётся записать файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CProgramRun run = Solve(c.args);
        EXPECT_EQ(run.m_nStatus, c.status) << run.m_strErr;
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_NE(run.m_strErr.find(c.message), std::string::npos) << run.m_strErr;
    }
    // Two of the cases name this file as their target. Opening it for writing before the refusal
    // would have emptied it.
    EXPECT_EQ(Read(kept), "old");
}

#ifdef QUARVEX_PLOT  // built with the windows
TEST_F(LpFilesCli, PlotDrawsAnLpFile) {
    // The same problem as textbook_max.txt, with rows named c1 and c2; the row names must not
    // change the picture.
    const std::string lp = File("two.lp",
                                "Maximize\n obj: 3 x1 + 2 x2\nSubject To\n c1: x1 + x2 <= 4\n"
                                " c2: x1 + 3 x2 <= 6\nEnd\n");
    const std::string fromLp = Path("lp.svg"), fromText = Path("text.svg");
    CProgramRun run = RunProgram(QUARVEX_PLOT, {"--press", "result", lp, fromLp});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    run = RunProgram(QUARVEX_PLOT, {"--press", "result", kExamples + "textbook_max.txt", fromText});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_TRUE(Read(fromLp) == Read(fromText)) << "the same problem draws the same picture";
}
#endif

}  // namespace
