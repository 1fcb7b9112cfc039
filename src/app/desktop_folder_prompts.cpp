/*
 * Asks the two first-start folder questions with Qt dialogs parented to owner_. An installation is
 * picked with the desktop's plain directory picker. The demo folder is confirmed in a small dialog
 * with a line edit, a Browse button and Create or Cancel. Either question gives nullopt when
 * cancelled. The demo dialog turns the typed text into an absolute, cleaned path only after Create
 * is accepted.
 */
#include "desktop_folder_prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvala {

namespace fs = std::filesystem;

namespace {

QString FolderText(const fs::path& folder)
{
    // fromStdString reads the path's narrow string as UTF-8.
    return QString::fromStdString(folder.string());
}

// Where the demo installation goes: the proposed folder, or one the person types or browses to.
class DemoFolderDialog : public QDialog {
public:
    DemoFolderDialog(const fs::path& proposed, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Orvendale Training"));
        auto* label = new QLabel(tr("The demo installation, three courses with their movies, simulations and tests, "
                                    "is written to this folder:"),
                                 this);
        label->setWordWrap(true);
        // The line edit shows native separators (backslashes on Windows), and folder() turns them
        // back before building the path.
        folder_ = new QLineEdit(QDir::toNativeSeparators(FolderText(proposed)), this);
        folder_->setMinimumWidth(420);
        label->setBuddy(folder_);
        auto* browse = new QPushButton(tr("Browse…"), this);
        // Not an auto-default button, so Enter in the line edit still presses Create, the default
        // button, rather than Browse.
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this] {
            // Browsing starts at whatever is typed now. A cancelled browse returns an empty
            // string, which leaves the typed text untouched.
            const QString chosen = QFileDialog::getExistingDirectory(this, tr("Folder for the demo installation"),
                                                                     folder_->text());
            if (!chosen.isEmpty())
                folder_->setText(QDir::toNativeSeparators(chosen));
        });
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* create = buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QDialogButtonBox::Cancel);
        create->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // A folder must be named before it can be written to.
        connect(folder_, &QLineEdit::textChanged, create,
                [create](const QString& text) { create->setEnabled(!text.trimmed().isEmpty()); });

        auto* row = new QHBoxLayout;
        row->addWidget(folder_, 1);
        row->addWidget(browse);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addLayout(row);
        layout->addSpacing(8);
        layout->addWidget(buttons);
        // SetFixedSize holds the dialog at its layout's size hint, so the person cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // Focus and a full selection let typing replace the proposed folder at once.
        folder_->setFocus();
        folder_->selectAll();
    }

    // The folder named, a relative one taken from the home folder.
    fs::path folder() const
    {
        // Only "~" and a "~/" prefix are expanded, for example "~/demo" becomes the home path
        // followed by "/demo", and "~user" is left alone. A plain relative name such as "demo" is
        // resolved against the home folder by absoluteFilePath. An absolute path passes unchanged,
        // and cleanPath then drops ".", ".." and doubled separators.
        QString text = QDir::fromNativeSeparators(folder_->text().trimmed());
        if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
            text = QDir::homePath() + text.mid(1);
        return QDir::cleanPath(QDir::home().absoluteFilePath(text)).toStdString();
    }

private:
    QLineEdit* folder_;
};

}  // namespace

std::optional<fs::path> DesktopFolderPrompts::chooseInstallationFolder(const fs::path& startAt)
{
    // The picker returns an empty string on cancel, which becomes nullopt here.
    const QString chosen =
        QFileDialog::getExistingDirectory(owner_, QObject::tr("Choose installation folder"), FolderText(startAt));
    if (chosen.isEmpty())
        return std::nullopt;
    return fs::path(chosen.toStdString());
}

std::optional<fs::path> DesktopFolderPrompts::confirmDemoFolder(const fs::path& proposed)
{
    // exec() runs modally in its own event loop until Create or Cancel. The dialog lives on the
    // stack, so its folder is read before it goes out of scope.
    DemoFolderDialog dialog(proposed, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.folder();
}

}  // namespace corvala
