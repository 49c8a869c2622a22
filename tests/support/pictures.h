// Saves a picture of a window to the build's pictures folder, so that a person can look at what a
// window test opened. A picture taken under another language than Russian, the program's own,
// takes the language's code after its name ("about_box_en.png" beside "about_box.png").
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include "texts/texts.h"

inline QString SaveWindowPicture(QWidget* window, const QString& name) {
    QDir().mkpath(QStringLiteral(LP_PICTURE_DIR));
    QString file = name;
    if (!lp::texts::IsSourceLanguage())
        file += QLatin1Char('_') + QString::fromUtf8(lp::texts::CurrentLanguage().data(),
                                                     lp::texts::CurrentLanguage().size());
    const QString path = QStringLiteral(LP_PICTURE_DIR) + QLatin1Char('/') + file +
                         QStringLiteral(".png");
    window->grab().save(path);
    return path;
}
