#include "init_dialog.h"

#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <QGuiApplication>
#include <QMovie>
#include <QScreen>
#include <QVBoxLayout>

namespace corvala {

TInitDialog::TInitDialog(const Registry& registry, const std::string& registryKey, DialogService& dialogs)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen),
      Background(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Background);

    const auto key = registry.openKey(registryKey);
    if (!key) {
        dialogs.showMessage(QStringLiteral("Registry entry not found for the home directory"));
        return;
    }
    const std::string skinFolder = key->readString("GraphicDir") + "\\" + key->readString("SkinDir");
    const IniFile scheme(skinFolder + "scheme.ini");
    loadPicture(skinFolder + scheme.readString("Init Screen", "background", "init.gif"));
}

TInitDialog::~TInitDialog() = default;

void TInitDialog::loadPicture(const std::string& file)
{
    auto movie = std::make_unique<QMovie>(QString::fromStdString(paths::resolve(file).string()));
    if (!movie->isValid() || !movie->jumpToFrame(0))
        return;
    const QSize size = movie->currentImage().size();
    Background->setMovie(movie.get());
    movie_ = std::move(movie);
    if (movie_->frameCount() > 1)
        movie_->start();
    hasPicture_ = true;
    setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

}  // namespace corvala
