/*
 * Lets the student pick a program in a Qt file dialog whose model ExecutableFilter narrows down to
 * folders and executable files. The dialog returns the first selected path, or nothing.
 */
#include "executable_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

namespace corvala {

bool IsExecutableOrFolder(const QFileInfo& entry)
{
    return entry.isDir() || (entry.isFile() && entry.isExecutable());
}

bool ExecutableFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // A source model that is not a QFileSystemModel is not filtered at all.
    if (!files)
        return true;
    return IsExecutableOrFolder(files->fileInfo(files->index(sourceRow, 0, sourceParent)));
}

std::optional<QString> ExecutableFileDialog::chooseExecutable(const QString& programName)
{
    QFileDialog dialog(parent_, QStringLiteral("Find executable for ") + programName);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The desktop's own dialog takes no filter model.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The filter is parented to the dialog, which deletes it.
    dialog.setProxyModel(new ExecutableFilter(&dialog));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace corvala
