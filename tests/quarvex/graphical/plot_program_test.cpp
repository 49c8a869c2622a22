// quarvex-plot end to end: the files it writes (format, size, the texts of an SVG), the path of
// the presses, and what it refuses.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Ends with a slash, so a file name is appended to it directly.
const std::string kExamples = std::string(LP_SOURCE_DIR) + "/examples/";

// Gives each test a directory of its own, made before the test and removed with its contents
// afterwards. Tests run the real program through Plot, name its files with Out and look at what it
// left there.
class PlotProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs of the test program apart, and the test's name
        // keeps the tests of one run apart.
        m_dir = fs::temp_directory_path() /
                ("quarvex_plot_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    // Links are removed themselves, not followed, and a read-only file inside does not prevent
    // this, because deleting depends on the permissions of the directory.
    void TearDown() override { fs::remove_all(m_dir); }

    // Only builds the path and creates nothing, so a test can also use it to check that a file is
    // absent.
    std::string Out(const std::string& name) const { return (m_dir / name).string(); }
    static CProgramRun Plot(const std::vector<std::string>& args, const std::string& input = "") {
        return RunProgram(QUARVEX_PLOT, args, input);
    }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
    // error, so callers check the program's exit status before they compare contents.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_dir;
};

TEST_F(PlotProgram, WritesPngOfTheDefaultOrTheAskedSize) {
    const std::string png = Out("textbook.png");
    CProgramRun run = Plot({kExamples + "textbook_max.txt", png});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strErr, "");
    QImage image(QString::fromStdString(png));
    // A missing or unreadable file loads as a null image of size 0 x 0, so this also proves that a
    // real PNG was written.
    EXPECT_EQ(image.size(), QSize(800, 600));
    // Something is drawn in black (axes, texts) on the white picture.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // Looks at every third pixel of every third row and stops at the first dark one; lightness
    // runs from 0 to 255, so below 40 is nearly black.
    bool dark = false;
    for (int y = 0; y < image.height() && !dark; y += 3)
        for (int x = 0; x < image.width() && !dark; x += 3)
            dark = image.pixelColor(x, y).lightness() < 40;
    EXPECT_TRUE(dark);

    // The extension is accepted in capitals too, and the size may be given as a separate argument
    // or, as in the run after this one, joined with an equals sign.
    const std::string large = Out("Large.PNG");
    run = Plot({"--size", "1280x900", kExamples + "textbook_max.txt", large});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(QImage(QString::fromStdString(large)).size(), QSize(1280, 900));
    run = Plot({"--size=320x240", kExamples + "textbook_max.txt", Out("small.png")});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(QImage(QString::fromStdString(Out("small.png"))).size(), QSize(320, 240));
}

TEST_F(PlotProgram, SvgCarriesItsLabelsAsText) {
    // The same problem is drawn twice: first with fractions, then with --decimal, where the same
    // point (3, 1) must read (3.000, 1.000).
    struct {
        std::vector<std::string> options;
        std::vector<std::string> texts;
    } cases[] = {
        {{},
         {"(3, 1)", "(0, 4)", "(0, 0)", "1) x1 + x2 ≤ 4", "множество планов",
          "Бесконечное множество оптимальных планов"}},
        {{"--decimal"}, {"(3.000, 1.000)", "(0.000, 4.000)", "f(x*) = 4.000"}},
    };
    for (const auto& c : cases) {
        const std::string svg = Out("many.svg");
        std::vector<std::string> args = c.options;
        args.push_back(kExamples + "many_optima.txt");
        args.push_back(svg);
        const CProgramRun run = Plot(args);
        ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
        const std::string text = Read(svg);
        EXPECT_NE(text.find("<svg"), std::string::npos);
        // The closing quote is left out on purpose, so a unit after the number is allowed.
        EXPECT_NE(text.find("width=\"800"), std::string::npos);
        for (const std::string& label : c.texts)
            EXPECT_NE(text.find(label), std::string::npos) << label;
        QSvgRenderer renderer(QByteArray::fromStdString(text));
        EXPECT_TRUE(renderer.isValid());
    }
}

TEST_F(PlotProgram, PressesAddThePathOfTheRun) {
    const std::string plain = Out("plain.svg"), path = Out("path.svg");
    ASSERT_EQ(Plot({kExamples + "artificial_start.txt", plain}).m_nStatus, 0);
    const CProgramRun run =
        Plot({"--press", "auto,auto", kExamples + "artificial_start.txt", path});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    const std::string without = Read(plain), with = Read(path);
    // Both legend texts looked for below begin with these words, so finding none of them here
    // shows that a run without presses has neither entry.
    EXPECT_EQ(without.find("план таблицы"), std::string::npos);
    // The starting plan keeps an artificial variable; the plan after the first step is in the set.
    EXPECT_NE(with.find("план таблицы (номер таблицы)"), std::string::npos);
    EXPECT_NE(with.find("план таблицы вне множества планов"), std::string::npos);
    // From standard input, the same picture.
    const std::string piped = Out("piped.svg");
    // A problem file named "-" stands for standard input, which is given the same bytes as the
    // example file.
    ASSERT_EQ(Plot({"--press", "auto,auto", "-", piped}, Read(kExamples + "artificial_start.txt"))
                  .m_nStatus,
              0);
    // The comparison is byte for byte, so nothing in the SVG may depend on where the problem was
    // read from.
    EXPECT_EQ(Read(piped), with);
}

TEST_F(PlotProgram, NeedsNoDisplay) {
    // Even with a desktop platform asked for and no display to reach, the picture is drawn.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const CProgramRun run = Plot({kExamples + "unbounded.txt", Out("unbounded.png")});
    ::unsetenv("QT_QPA_PLATFORM");
    // The environment is changed in the test's own process. The platform variable is removed again
    // before the checks, so a failure here cannot leave it set for later tests; the two display
    // variables stay unset.
    EXPECT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_TRUE(fs::exists(Out("unbounded.png")));
}

TEST_F(PlotProgram, RefusesAndWritesNothing) {
    const std::string textbook = kExamples + "textbook_max.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it. The "x" stands in the second cell of the first row, which is why the
    // message expected below names variable 2 of equation 1.
    std::ofstream(Out("bad_cell.txt")) << "2 2\r\n1 x <= 4 \r\n1 3 <= 6 \r\nmax\r\n3 2 \r\n";
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{kExamples + "fractions_decimals.txt", Out("p.png")},
         "Графический метод строится для задачи с двумя переменными (переменных: 3)"},
        {{Out("bad_cell.txt"), Out("p.png")},
         "Ошибка ввода: Неправильный формат данных для 2 переменной 1 уравнения"},
        {{textbook, Out("p.jpg")}, "must end in .png or .svg"},
        {{textbook, Out("p")}, "must end in .png or .svg"},
        {{textbook}, "give the problem file and the picture file"},
        {{textbook, Out("p.png"), Out("q.png")}, "only one problem file"},
        {{"--size", "100x100", textbook, Out("p.png")}, "--size: 100x100 is outside"},
        {{"--size", "wide", textbook, Out("p.png")}, "is not WxH"},
        {{"--press", "jump", textbook, Out("p.png")}, "unknown button 'jump'"},
        {{"--press", "manual:9:1", textbook, Out("p.png")},
         "--press manual:9:1: Ошибка ввода: Номер уравнения должен быть от 1 до 2"},
        {{"--colour", textbook, Out("p.png")}, "unknown option '--colour'"},
        {{Out("missing.txt"), Out("p.png")}, "missing.txt"},
        // Options are read as by quarvex-solve: each once, numbers as plain digits, no option
        // taken for a value, "--" ends them.
        {{"--size", "800x600", "--size", "900x700", textbook, Out("p.png")},
         "--size is given more than once"},
        {{"--size", "+800x600", textbook, Out("p.png")}, "--size: '+800x600' is not WxH"},
        {{"--size", "800x 600", textbook, Out("p.png")}, "--size: '800x 600' is not WxH"},
        {{"--size", "--decimal", textbook, Out("p.png")}, "--size needs WxH"},
        {{"--decimal=yes", textbook, Out("p.png")}, "--decimal takes no value"},
        {{"-s", textbook, Out("p.png")}, "unknown option '-s'"},
        {{textbook, "--", "--decimal", Out("p.png")}, "only one problem file and one picture file"},
    };
    for (const auto& c : cases) {
        const CProgramRun run = Plot(c.args);
        // Status 2 means that the arguments or the problem were refused; a picture that cannot be
        // written gives 1, as the test of output targets shows.
        EXPECT_EQ(run.m_nStatus, 2) << c.message;
        // The expected texts are fragments of the error output, so they are searched for and not
        // compared whole.
        EXPECT_NE(run.m_strErr.find(c.message), std::string::npos) << run.m_strErr;
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_FALSE(fs::exists(Out("p.png")));
        EXPECT_FALSE(fs::exists(Out("p.jpg")));
    }
}

// The picture is written as every output file of the program is: through links, into devices,
// and a read-only file is refused and kept.
TEST_F(PlotProgram, OutputTargetsAreTreatedAsOtherOutputFiles) {
    const std::string problem = kExamples + "textbook_max.txt";
    const fs::path target = m_dir / "target.png";
    const fs::path link = m_dir / "link.png";
    // The link holds only the file name, which is resolved from the link's own directory. Its
    // target does not exist yet, so the program has to create the file through a dangling link.
    fs::create_symlink(target.filename(), link);
    CProgramRun run = Plot({problem, link.string()});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is not replaced by a file";
    EXPECT_EQ(QImage(QString::fromStdString(target.string())).size(), QSize(800, 600));

    const fs::path readOnly = m_dir / "read-only.svg";
    std::ofstream(readOnly) << "old picture";
    // Permission bits do not stop root from opening a file for writing, so when the tests run as
    // root this case passes only if the program looks at the bits itself.
    fs::permissions(readOnly, fs::perms(0444));
    run = Plot({problem, readOnly.string()});
    EXPECT_EQ(run.m_nStatus, 1);
    EXPECT_EQ(run.m_strErr, "quarvex-plot: Cannot write the picture " + readOnly.string() +
                                ": the file is read-only.\n");
    // The old bytes must still be there: a refusal that came after the file had been truncated
    // would fail here.
    EXPECT_EQ(Read(readOnly.string()), "old picture");

    // A device of its own, so that a fault cannot replace the system's /dev/null.
    const fs::path null = m_dir / "null.png";
    // Making a device node usually needs privileges. The skip leaves the test at once, so this
    // block stands last, after the link and read-only checks have run.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    run = Plot({problem, null.string()});
    // The null device discards what is written to it, so only the exit status and the kind of the
    // node can be checked.
    EXPECT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_TRUE(fs::is_character_file(null)) << "the device is not replaced by a file";
}

}  // namespace
