// CFileDialog: the open or save dialog of a file, run modally through the seam of modal.h.
//
// One filter, written as "description|pattern|" pairs ending in "|" ("Text files (*.txt)|*.txt||"),
// a default extension added to a chosen name that has none (in the toolkit's dialog, the extension
// of the filter entry chosen, so that "name" under "LP (*.lp)" becomes "name.lp"), the read-only
// box never shown, and, with kOverwritePrompt in a save dialog, the question "Файл ... уже
// существует. Заменить его?" (Yes/No) before an existing file is chosen; No returns to the file
// dialog.
#pragma once

#include <QString>

class QWidget;

class CFileDialog {
public:
    enum Flags : unsigned {
        kNoFlags = 0,
        kHideReadOnly = 1u << 0,     // accepted for completeness: the read-only box is never shown
        kOverwritePrompt = 1u << 1,  // save dialog: ask before choosing an existing file
    };

    // open: true for an open dialog, false for a save dialog. defaultExt with or without its dot.
    CFileDialog(bool open, const QString& defaultExt, const QString& fileName, unsigned flags,
                const QString& filter, QWidget* owner = nullptr);

    // kOk with a path, or kCancel.
    int DoModal();
    QString GetPathName() const { return m_path; }

    // Caption of the dialog: "Открыть" or "Сохранить как".
    QString Title() const;
    // The filter in Qt's form ("Text files (*.txt)").
    QString QtFilter() const;
    // The default extension added to a name without one ("name" -> "name.txt"); an open dialog
    // keeps the name of an existing file as it is.
    QString Complete(const QString& path) const;

private:
    bool m_bOpen;
    QString m_defaultExt;  // without the dot
    QString m_fileName;
    unsigned m_flags;
    QString m_filter;
    QWidget* m_owner;
    QString m_path;
};
