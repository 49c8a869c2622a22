// The plane picture of the graphical method as an SVG document, for the page: where each part
// goes is decided by the core's plane layout (quarvex/plane/plane_layout.h), with the same
// colours, dash patterns and marks as the windows' picture; this unit only writes the elements.
// Texts are measured with the widths of the picture's typeface (DejaVu Sans), character by
// character, as the page cannot ask the browser's fonts from inside the module.
#pragma once

#include <string>
#include <vector>

#include "quarvex/plane/plane_path.h"
#include "quarvex/problem/typed_problem.h"

struct CPlaneSvg {
    std::string m_strSvg;
    // What the window says under a picture whose legend is left out in part or whole.
    std::string m_strNotice;
    // Why there is no picture (not two variables, a faulty cell), as the window's box says it.
    std::string m_strRefusal;
};

// The picture of the typed problem in `width` × `height` pixels, with the path of a run when
// one is given.
CPlaneSvg PlaneSvg(const CTypedProblem& problem, int numberMode, double width, double height,
                   const std::vector<CPathPoint>* path);
