// The plane picture drawn without a window: every kind of set at the smallest, the usual and a
// large size, with numbers from tiny to large, must draw and carry its texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "quarvex/plane_picture/plane_picture.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// A refused problem fails the test with the refusal's text but still gives back an empty problem,
// because a function that returns a value can use EXPECT and not ASSERT. The caller then goes on
// to draw that empty problem.
CPlaneProblem Plane(const CTypedProblem& typed) {
    CPlaneReading reading = ReadPlaneProblem(typed);
    EXPECT_TRUE(reading.m_problem.has_value()) << reading.m_strRefusal;
    return reading.m_problem.value_or(CPlaneProblem{});
}

// The name ends up in the test's own name, so it must be unique among the cases and hold only
// letters and digits.
struct CDrawCase {
    const char* name;
    CTypedProblem problem;
    std::vector<std::string> texts;  // must be in the SVG
};

// The expected texts are exact fractions, never rounded decimals. In "Large", x1 + x2 = 1000000000
// and x1 - x2 = 1 meet at x1 = 1000000001/2 and x2 = 999999999/2. In "Tiny", 1000000 x1 = 1/1000
// gives x1 = 1/1000000000.
std::vector<CDrawCase> DrawCases() {
    return {
        {"Bounded", TwoSlackExample(), {"(4, 0)", "(3, 1)", "F = 12", "1) x1 + x2 ≤ 4"}},
        {"Unbounded",
         Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}),
         {"(0, 2)", "(2, 0)", "множество планов не ограничено"}},
        {"Empty",
         Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}),
         {"Множество планов пусто"}},
        {"Point",
         Typed("Max", {{"1", "0", "=", "1"}, {"0", "1", "=", "2"}}, {"1", "1"}),
         {"(1, 2)"}},
        {"Segment",
         Typed("Max", {{"1", "1", "=", "4"}, {"1", "0", "<=", "3"}}, {"2", "2"}),
         {"(3, 1)", "(0, 4)", "отрезок"}},
        {"RayOfOptima", Typed("Min", {{"0", "1", ">=", "1"}}, {"0", "1"}), {"луч из (0, 1)"}},
        {"OnlyAZeroRow", Typed("Max", {{"0", "0", ">=", "-1"}}, {"1", "-1"}), {"(0, 0)"}},
        {"ZeroObjective", Typed("Max", {{"1", "1", "<=", "4"}}, {"0", "0"}), {"оптимален любой"}},
        {"Tiny",
         Typed("Max", {{"1000000", "1", "<=", "1/1000"}}, {"1", "1"}),
         {"(1/1000000000, 0)", "(0, 1/1000)"}},
        {"Large",
         Typed("Max", {{"1", "1", "<=", "1000000000"}, {"1", "-1", "<=", "1"}}, {"1", "2"}),
         {"(0, 1000000000)", "(1000000001/2, 999999999/2)"}},
        // Vertices whose exact coordinates need more than 64 bits.
        {"BeyondSixtyFourBits",
         Typed("Max",
               {{"999999937", "1", "<=", "1000000000"}, {"1", "999999929", "<=", "1000000000"}},
               {"1", "1"}),
         {"(1000000000/999999937, 0)"}},
        {"FarRedundantLine",
         Typed("Max", {{"1", "1", "<=", "4"}, {"1", "1", "<=", "100000"}}, {"1", "2"}),
         {"(0, 4)", "2) x1 + x2 ≤ 100000"}},
    };
}

class PlanePictureDraw : public ::testing::TestWithParam<CDrawCase> {};

TEST_P(PlanePictureDraw, DrawsAtEverySize) {
    const CDrawCase& c = GetParam();
    CPlanePicture picture(Plane(c.problem), 0);
    // A path with a start outside the set and a plan far outside the view of the set alone.
    picture.SetPath({{{CFraction(0), CFraction(0)}, 1, true, false},
                     {{CFraction(-2), CFraction(5)}, 2, false, false}});
    // The last size is wide but very low. It passes the width check below, so its labels must all
    // be there too.
    for (const QSize size : {QSize(kPictureMinWidth, kPictureMinHeight), QSize(800, 600),
                             QSize(1900, 1200), QSize(1200, 240)}) {
        const QImage image = picture.Image(size);
        EXPECT_EQ(image.size(), size);
        const QByteArray svg = picture.Svg(size);
        EXPECT_TRUE(QSvgRenderer(svg).isValid()) << size.width();
        // A coordinate that is not finite would be printed as a word in an attribute, which need
        // not make the SVG invalid for the renderer. The quote after "inf" ties the match to the
        // end of an attribute value, so ordinary text holding those letters does not count.
        EXPECT_FALSE(svg.contains("nan")) << size.width();
        EXPECT_FALSE(svg.contains("inf\"")) << size.width();
        // Narrower pictures have to be valid and finite only; their texts are not demanded.
        if (size.width() < 800) continue;
        // Every vertex is labelled with its exact coordinates.
        for (const CPlanePoint& v : picture.Set().m_vertices) {
            const std::string label = PlanePointText(v.m_x, v.m_y, 0);
            EXPECT_TRUE(svg.contains(QByteArray::fromStdString(label)))
                << label << " at " << size.width();
        }
        for (const std::string& text : c.texts)
            EXPECT_TRUE(svg.contains(QByteArray::fromStdString(text)))
                << text << " at " << size.width();
    }
}

// The lambda replaces the default index with the case's name, so a failure reads as ".../Bounded"
// and not ".../0".
INSTANTIATE_TEST_SUITE_P(Sets, PlanePictureDraw, ::testing::ValuesIn(DrawCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Tables 1 and 2 both stand at (0, 0) and table 3 at (4, 0). The angle brackets in the search pin
// the whole content of one text element: separate labels "1" and "2" would not match, nor would
// "1, 2, 3".
TEST(PlanePicture, TablesAtOnePointShareOneNumberLabel) {
    CPlanePicture picture(Plane(TwoSlackExample()), 0);
    picture.SetPath({{{CFraction(0), CFraction(0)}, 1, false, true},
                     {{CFraction(0), CFraction(0)}, 2, false, true},
                     {{CFraction(4), CFraction(0)}, 3, false, true}});
    const QByteArray svg = picture.Svg(QSize(800, 600));
    EXPECT_TRUE(svg.contains(">1, 2<")) << svg.toStdString();
}

// A picture saved as "Сохранить рисунок" saves it is well-formed XML whatever the captions hold,
// and carries them as text: the description escapes what Qt writes as given, control characters
// are left out of every text.
TEST(PlanePicture, SavedSvgIsWellFormedWithAnyCaption) {
    struct Case {
        const char* name;
        std::string caption;
        std::string drawn;  // as the picture's texts carry it
    };
    // Only the control characters themselves go: the escape before "[31m" is dropped and those
    // four ordinary characters stay. Tab and line end become spaces instead. The literals are
    // split before "b" because a hex escape would otherwise take that letter as one more digit.
    const Case cases[] = {
        {"script", "<script>alert(1)</script>&R&D", "<script>alert(1)</script>&R&D"},
        {"less than", "a<b", "a<b"},
        {"quotes", "\"'", "\"'"},
        {"control characters",
         "a\x01\x1b[31m\x7f\xc2\x85"
         "b",
         "a[31mb"},
        {"line ends and tab", "a\tb\nc", "a b c"},
        {"not characters",
         "a\xef\xbf\xbe\xef\xbf\xbf"
         "b",
         "ab"},
    };
    // The process number keeps test processes running side by side from writing over each other's
    // file. All cases of one run reuse the path.
    const QString path = QDir::temp().filePath(
        QStringLiteral("quarvex_picture_%1.svg").arg(QCoreApplication::applicationPid()));
    for (const Case& c : cases) {
        CTypedProblem typed = TwoSlackExample();
        typed.m_columnCaptions = {c.caption, "y", "b"};
        typed.RefreshHeaders();
        const CPlanePicture picture(Plane(typed), 0);
        ASSERT_EQ(picture.Save(path, QSize(800, 600)), "") << c.name;
        // The file is closed at the end of each pass, before the next case saves to the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        QXmlStreamReader xml(&file);
        QStringList descriptions, texts;
        // The loop also ends at the first error, since atEnd() is true then as well; hasError()
        // afterwards tells the two apart.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            // readElementText() turns escapes back into characters and reports an error on a
            // nested element, so a caption written as raw markup would be caught here. It stops on
            // the closing tag, whose name is still "desc", so the next test does not match by
            // mistake.
            if (xml.name() == QStringLiteral("desc")) descriptions << xml.readElementText();
            if (xml.name() == QStringLiteral("text")) texts << xml.readElementText();
        }
        EXPECT_FALSE(xml.hasError()) << c.name << ": " << xml.errorString().toStdString();
        const QString drawn = QString::fromStdString(c.drawn);
        // Must stop the test on failure, as descriptions[0] is read next.
        ASSERT_EQ(descriptions.size(), 1) << c.name;
        EXPECT_TRUE(descriptions[0].contains(drawn))
            << c.name << ": " << descriptions[0].toStdString();
        // The caption may stand in any of the texts. The separator, which no expected caption
        // holds, keeps a match from running across two of them.
        EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(drawn)) << c.name;
    }
    QFile::remove(path);
}

}  // namespace
