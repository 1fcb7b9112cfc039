/*
 * The start-up splash window. It reads the skin folder from the registry key, asks the skin's
 * scheme.ini for the background picture name (defaulting to init.gif), loads that picture, sizes
 * itself to it and centres itself on the primary screen. A missing key or an unloadable picture
 * makes the constructor return early, leaving the window unsized, and hasPicture lets the caller
 * tell.
 */
#include "init_dialog.h"

#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "skins/picture_box.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvala {

TInitDialog::TInitDialog(const Registry& registry, const std::string& registryKey, DialogService& dialogs)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen),
      Background(new PictureBox(this))
{
    const auto key = registry.openKey(registryKey);
    if (!key) {
        dialogs.showMessage(QStringLiteral("Registry entry not found for the home directory"));
        return;
    }
    // "scheme.ini" and the picture name are appended straight after SkinDir, so SkinDir must end
    // in a separator.
    const std::string skinFolder = key->readString("GraphicDir") + "\\" + key->readString("SkinDir");
    const IniFile scheme(skinFolder + "scheme.ini");
    const std::string picture = skinFolder + scheme.readString("Init Screen", "background", "init.gif");
    if (!Background->loadFile(QString::fromStdString(paths::resolve(picture).string())))
        return;
    setFixedSize(Background->pictureSize());
    Background->resize(Background->pictureSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

bool TInitDialog::hasPicture() const
{
    return !Background->isEmpty();
}

}  // namespace corvala
