#pragma once

namespace corvala {

struct TSkin;
class TTavrexMoviePanel;

// Dresses the movie page panel in the skin: its colour, background picture, button and arrow
// pictures (each only when its file exists), caption font and the three caption colours.
void ApplyMoviePanelLook(TTavrexMoviePanel& panel, const TSkin& skin);

}  // namespace corvala
