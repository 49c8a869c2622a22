#include "quarvex/platform/file_dialog.h"

#include "quarvex/platform/dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include "quarvex/platform/modal.h"
#include "quarvex/platform/modal_internal.h"
#include "texts/texts.h"

using namespace platform;

namespace {

// The type column's texts. The toolkit asks its translation for them under a context its Russian
// translation does not carry; that translation has them under the file dialog's own context.
class CFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QCoreApplication::translate("QFileDialog", "Drive");
        if (info.isDir()) return QCoreApplication::translate("QFileDialog", "Folder");
        if (info.isFile()) return QFileIconProvider::type(info);
        if (info.isSymLink()) return QCoreApplication::translate("QFileDialog", "Shortcut");
        return QCoreApplication::translate("QFileDialog", "Unknown");
    }
};

// Once a folder has been read, the columns are widened to their texts and the dialog grows (as far
// as the screen allows) so that all of them fit the list.
// Keeps a window on screen when it is shown.
class CShownOnScreen : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            platform::KeepOnScreen(*static_cast<QWidget*>(watched));
        return false;
    }
};

void FitColumns(QFileDialog& dialog, int passes = 3) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr) return;
    QHeaderView* header = view->header();
    const int columns = view->model()->columnCount(view->rootIndex());
    int wanted = 0;
    for (int c = 0; c < columns; ++c) {
        if (header->isSectionHidden(c)) continue;
        const int before = header->sectionSize(c);
        view->resizeColumnToContents(c);
        if (header->sectionSize(c) < before) header->resizeSection(c, before);
        wanted += header->sectionSize(c);
    }
    const int missing = wanted - view->viewport()->width();
    if (missing <= 0) return;
    const QScreen* screen =
        dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().width() : dialog.width();
    const int width = std::min(room - 40, dialog.width() + missing);
    if (width <= dialog.width()) {
        // No more room on the screen: the names give way (they are elided in the middle, and
        // the name box shows a chosen one whole), the size, type and date stay whole.
        header->resizeSection(0, std::max(header->sectionSize(0) - missing, 120));
        return;
    }
    dialog.resize(width, dialog.height());
    // The dialog shares new room between its side bar and the list: look again once it has been
    // laid out.
    if (passes > 1) {
        QTimer::singleShot(0, &dialog, [&dialog, passes]() { FitColumns(dialog, passes - 1); });
    }
}

// The extension of a Qt filter's first pattern: "LP (*.lp)" gives "lp", "All (*)" nothing.
QString FilterExtension(const QString& filter) {
    const qsizetype open = filter.indexOf(QStringLiteral("(*."));
    if (open < 0) return QString();
    const qsizetype start = open + 3;
    qsizetype end = start;
    while (end < filter.size() && filter[end] != QLatin1Char(')') &&
           filter[end] != QLatin1Char(' ') && filter[end] != QLatin1Char(';'))
        ++end;
    const QString extension = filter.mid(start, end - start);
    return extension.contains(QLatin1Char('*')) ? QString() : extension;
}

}  // namespace

CFileDialog::CFileDialog(bool open, const QString& defaultExt, const QString& fileName,
                         unsigned flags, const QString& filter, QWidget* owner)
    : m_bOpen(open),
      m_defaultExt(defaultExt.startsWith(QLatin1Char('.')) ? defaultExt.mid(1) : defaultExt),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_owner(owner) {}

QString CFileDialog::Title() const {
    return QString::fromUtf8(m_bOpen ? lp::texts::Tr("Открыть") : lp::texts::Tr("Сохранить как"));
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
            CFileTypes types;  // outlives the dialog, which reads it to the end
            QFileDialog dialog(owner, Title(), m_fileName, QtFilter());
            dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            dialog.setFileMode(m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            dialog.setDefaultSuffix(m_defaultExt);
            // A name typed without an extension takes the chosen entry's ("LP (*.lp)": .lp).
            QObject::connect(
                &dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog, this](const QString& filter) {
                    const QString extension = FilterExtension(filter);
                    dialog.setDefaultSuffix(extension.isEmpty() ? m_defaultExt : extension);
                });
            // The overwrite question is asked below, the same way with or without a script.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
            dialog.setOption(QFileDialog::ReadOnly, false);
            // The toolkit's own dialog, whose columns and texts are ours to set.
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            dialog.setIconProvider(&types);
            if (auto* model = dialog.findChild<QFileSystemModel*>()) {
                QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                                 [&dialog]() { FitColumns(dialog); });
            }
            // Opens with its title bar on screen, wherever the toolkit centred it.
            CShownOnScreen onScreen;
            dialog.installEventFilter(&onScreen);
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
            const QString question = QString::fromStdString(
                lp::texts::Fill(lp::texts::Tr("Файл %1 уже существует.\nЗаменить его?"),
                                {QFileInfo(chosen).fileName().toStdString()}));
            if (ShowMessage(owner, question, Title(), MsgIcon::Warning, MsgButtons::YesNo) != kYes)
                continue;
        }
        m_path = chosen;
        return kOk;
    }
}
