#include "quarvex/platform/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "quarvex/platform/modal.h"
#include "quarvex/platform/modal_internal.h"

using namespace platform;

CFileDialog::CFileDialog(bool open, const QString& defaultExt, const QString& fileName,
                         unsigned flags, const QString& filter, QWidget* owner)
    : m_bOpen(open),
      m_defaultExt(defaultExt.startsWith(QLatin1Char('.')) ? defaultExt.mid(1) : defaultExt),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_owner(owner) {}

QString CFileDialog::Title() const {
    return m_bOpen ? QStringLiteral("Открыть") : QStringLiteral("Сохранить как");
}

QString CFileDialog::QtFilter() const {
    // "description|pattern|description|pattern||" -> "description (pattern);;..."; a description
    // that already names its pattern in parentheses is taken as it is.
    const QStringList parts = m_filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.isEmpty()) continue;
        if (description.contains(QLatin1Char('(')) && description.contains(pattern))
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return filters.join(QStringLiteral(";;"));
}

QString CFileDialog::Complete(const QString& path) const {
    if (path.isEmpty() || m_defaultExt.isEmpty()) return path;
    // An open dialog takes an existing file as it is named, also one without an extension.
    if (m_bOpen && QFileInfo(path).isFile()) return path;
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + m_defaultExt : path;
}

int CFileDialog::DoModal() {
    QWidget* owner = m_owner != nullptr ? m_owner : ActiveOwner();
    for (;;) {
        QString chosen;
        if (CModalScript* script = CModalScript::Installed()) {
            CModalRecord record;
            record.kind = CModalRecord::Kind::FileDialog;
            record.caption = Title();
            record.text = m_fileName;
            record.ownerCaption = owner != nullptr ? owner->window()->windowTitle() : QString();
            CModalScript::CAnswer answer;
            if (script->Take(CModalRecord::Kind::FileDialog, answer)) {
                record.result = answer.value;
                if (answer.value == kOk) chosen = Complete(answer.path);
            } else {
                record.scripted = false;
                record.result = kCancel;
            }
            record.path = chosen;
            script->Record(record);
        } else {
            QFileDialog dialog(owner, Title(), m_fileName, QtFilter());
            dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            dialog.setFileMode(m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            dialog.setDefaultSuffix(m_defaultExt);
            // The overwrite question is asked below, the same way with or without a script.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
            dialog.setOption(QFileDialog::ReadOnly, false);
            detail::PushRunning(&dialog);
            const int result = dialog.exec();
            detail::PopRunning(&dialog);
            if (result == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                chosen = Complete(dialog.selectedFiles().front());
        }
        if (chosen.isEmpty()) {
            m_path.clear();
            return kCancel;
        }
        if (!m_bOpen && (m_flags & kOverwritePrompt) != 0 && QFileInfo::exists(chosen)) {
            const QString question = QStringLiteral("Файл %1 уже существует.\nЗаменить его?")
                                         .arg(QFileInfo(chosen).fileName());
            if (ShowMessage(owner, question, Title(), MsgIcon::Warning, MsgButtons::YesNo) != kYes)
                continue;
        }
        m_path = chosen;
        return kOk;
    }
}
