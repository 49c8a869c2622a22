// Saves a picture of a window to the build's pictures folder, so that a person can look at what a
// window test opened. A picture taken under another language than the code's own gets the
// language's code after its name (name_en.png beside name.png), so that a test run in both
// languages keeps both pictures.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include "texts/texts.h"

// Where the picture `name` of the current language goes; the folder is made.
inline QString PicturePath(const QString& name) {
    QDir().mkpath(QStringLiteral(LP_PICTURE_DIR));
    QString path = QStringLiteral(LP_PICTURE_DIR) + QLatin1Char('/') + name;
    if (!lp::texts::IsSourceLanguage()) {
        const std::string_view code = lp::texts::CurrentLanguage();
        path +=
            QLatin1Char('_') + QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    }
    return path + QStringLiteral(".png");
}

inline QString SaveWindowPicture(QWidget* window, const QString& name) {
    const QString path = PicturePath(name);
    window->grab().save(path);
    return path;
}
