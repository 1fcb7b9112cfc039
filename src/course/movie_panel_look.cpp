/*
 * Copies a skin's movie panel settings onto a panel. The window colour goes through the panel's
 * palette. Each picture file is passed on only when it names an existing regular file, so a
 * missing one leaves the panel's current picture in place. The font and the three caption colours
 * are always set.
 */
#include "movie_panel_look.h"

#include "skins/skin.h"
#include "tavrex_movie_panel.h"

#include <QFileInfo>

namespace corvala {

namespace {

bool existingFile(const std::optional<QString>& file)
{
    return file && QFileInfo(*file).isFile();
}

}  // namespace

void ApplyMoviePanelLook(TTavrexMoviePanel& panel, const TSkin& skin)
{
    const MoviePanelLook& look = skin.moviePanel;
    // Editing this copy has no effect until setPalette hands it back to the panel.
    QPalette colors = panel.palette();
    colors.setColor(QPalette::Window, ToQColor(skin.colors.DarkColor));
    panel.setPalette(colors);
    if (existingFile(look.background))
        panel.LoadBackground(*look.background);
    if (existingFile(look.buttonFilename))
        panel.setButtonFilename(*look.buttonFilename);
    if (existingFile(look.arrowFilename))
        panel.setArrowFilename(*look.arrowFilename);
    panel.setNewFontName(look.fontName);
    panel.setNewFontSize(look.fontSize);
    panel.setCurColor(ToQColor(look.currentColor));
    panel.setDoneColor(ToQColor(look.doneColor));
    panel.setNotDoneColor(ToQColor(look.notDoneColor));
}

}  // namespace corvala
