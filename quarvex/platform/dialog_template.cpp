#include "quarvex/platform/dialog_template.h"

#include <QFontMetrics>

#include <cmath>

namespace platform {

QFont TemplateFont(const QString& face, int points) {
    // The faces the dialogs were laid out with are not on a Linux desktop; stand in faces with the
    // same metrics (or close) and Cyrillic letters.
    QString actual = face;
    QFont::StyleHint hint = QFont::AnyStyle;
    if (face.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        face.compare(QStringLiteral("MS Shell Dlg"), Qt::CaseInsensitive) == 0 ||
        face.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
        actual = QStringLiteral("Liberation Sans");
        hint = QFont::SansSerif;
    } else if (face.compare(QStringLiteral("Times New Roman"), Qt::CaseInsensitive) == 0) {
        actual = QStringLiteral("Liberation Serif");
        hint = QFont::Serif;
    }
    QFont font(actual);
    font.setStyleHint(hint);
    font.setPointSize(points);
    return font;
}

CBaseUnits BaseUnits(const QFont& font) {
    // Average width of the 52 Latin letters, rounded to the nearest pixel; height of a line.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    CBaseUnits units;
    units.cx = (letters / 26 + 1) / 2;
    units.cy = metrics.height();
    if (units.cx < 1) units.cx = 1;
    if (units.cy < 1) units.cy = 1;
    return units;
}

static int Scale(int value, int numerator, int denominator) {
    // Multiply, then divide rounding half away from zero.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

int DluToPixelsX(int dlu, const CBaseUnits& units) { return Scale(dlu, units.cx, 4); }
int DluToPixelsY(int dlu, const CBaseUnits& units) { return Scale(dlu, units.cy, 8); }

QRect DluToPixels(const QRect& dlu, const CBaseUnits& units) {
    const int left = DluToPixelsX(dlu.x(), units);
    const int top = DluToPixelsY(dlu.y(), units);
    const int right = DluToPixelsX(dlu.x() + dlu.width(), units);
    const int bottom = DluToPixelsY(dlu.y() + dlu.height(), units);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace platform
