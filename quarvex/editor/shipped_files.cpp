/*
 * Finds a shipped file, trying the installed place before the source tree.
 */
#include "quarvex/editor/shipped_files.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ShippedPath(const QString& installed, const QString& source) {
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                           installed);
    // The existence test comes first because canonicalFilePath gives an empty string for a missing
    // file.
    if (beside.exists()) return beside.canonicalFilePath();
#ifdef LP_SOURCE_TREE
    const QFileInfo tree(QStringLiteral(LP_SOURCE_TREE "/") + source);
    if (tree.exists()) return tree.canonicalFilePath();
#endif
    return QString();
}
