// The plane picture of the graphical method, drawn with the toolkit's painter: the axes with a
// scale, every constraint as a line with its number, the set of plans hatched, its vertices with
// their exact coordinates, the direction in which the objective improves, the level line through
// the optimum and the optimal plans, and the path of a run numbered by table. The window shows it
// and "Сохранить рисунок" and quarvex-plot write it to PNG or SVG, so every size draws the same
// picture from the same numbers.
//
// Where each part goes is decided in plane_layout, without a painter; this unit paints it.
//
// Readable without colour: each constraint line has its own dash pattern beside its colour (a
// palette told apart by colour-blind readers), the set is hatched, the optimal plans are a thick
// band, plans outside the set are hollow squares and the steps to them dashed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <string>
#include <variant>
#include <vector>

#include "quarvex/plane/plane_geometry.h"
#include "quarvex/plane/plane_layout.h"
#include "quarvex/plane/plane_path.h"

class QPainter;

// Size of a picture file when none is asked for, and the smallest size drawn.
inline constexpr int kPictureDefaultWidth = 800;
inline constexpr int kPictureDefaultHeight = 600;
inline constexpr int kPictureMinWidth = 320;
inline constexpr int kPictureMinHeight = 240;
inline constexpr int kPictureMaxSide = 10000;

// Why a picture has no file contents: the name ends in neither .png nor .svg, or the PNG could
// not be made.
enum class CPictureFileFault { Extension, Png };

class CPlanePicture {
public:
    // Finds the set of plans and the optimum; raises the fraction's exceptions when the exact
    // arithmetic fails on the problem's numbers.
    CPlanePicture(CPlaneProblem problem, int numberMode);

    // 0 common fractions, 1 decimals: how coordinates and values are written.
    void SetNumberMode(int numberMode) { m_nNumberMode = numberMode; }
    void SetPath(std::vector<CPathPoint> path);

    const CPlaneProblem& Problem() const { return m_problem; }
    const CPlaneSet& Set() const { return m_set; }
    const CPlaneOptimum& Optimum() const { return m_optimum; }
    const std::vector<CPathPoint>& Path() const { return m_path; }

    // The line above the picture: the optimum, or why there is none.
    std::string OutcomeText() const;

    // Where each part goes in a picture of that size, measured with the picture's fonts.
    CPlaneLayout Layout(const QSizeF& size) const;
    // Draws the whole picture into the area.
    void Paint(QPainter& painter, const QRectF& area) const;
    QImage Image(const QSize& size) const;
    QByteArray Svg(const QSize& size) const;
    // The contents of a PNG or an SVG file of the picture, chosen by the name's extension (.png,
    // .svg, in any case), or why there are none.
    std::variant<QByteArray, CPictureFileFault> FileBytes(const QString& path,
                                                          const QSize& size) const;
    // Writes FileBytes as every output file is written (WriteOutputFile: the old file is replaced
    // only once the new one is complete). Returns the text of the fault, as the window shows it,
    // or an empty text on success.
    std::string Save(const QString& path, const QSize& size) const;

private:
    friend class CPictureDrawing;

    CPlaneProblem m_problem;
    int m_nNumberMode = 0;
    CPlaneSet m_set;
    CPlaneOptimum m_optimum;
    std::vector<CPathPoint> m_path;
};
