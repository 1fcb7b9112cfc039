#pragma once

class QWidget;

namespace corvala::benchmarks {

// The one offscreen application the widget benchmarks draw in, made when first needed.
void EnsureOffscreenApplication();
// Shows the window and lets the platform expose it, so that a repaint really draws; aborts when
// the window is not exposed, since nothing would be measured.
void ShowExposed(QWidget& window);

}  // namespace corvala::benchmarks
