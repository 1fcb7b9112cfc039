#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <optional>

class QFileInfo;
class QWidget;

namespace corvala {

// Asks the student where a program is.
class ExecutableChooser {
public:
    virtual ~ExecutableChooser() = default;
    // The file chosen for the named program; nothing when the student cancels.
    virtual std::optional<QString> chooseExecutable(const QString& programName) = 0;
};

// What a dialog looking for a program lists: folders, to walk through, and files the user may
// execute.
bool IsExecutableOrFolder(const QFileInfo& entry);

// Keeps the entries of a file dialog's model that IsExecutableOrFolder accepts.
class ExecutableFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// The file dialog "Find executable for <name>", listing folders and executable files.
class ExecutableFileDialog final : public ExecutableChooser {
public:
    explicit ExecutableFileDialog(QWidget* parent = nullptr) : parent_(parent) {}

    std::optional<QString> chooseExecutable(const QString& programName) override;

private:
    QWidget* parent_;
};

}  // namespace corvala
