#pragma once

#include "skinned_window.h"

class QLabel;

namespace corvala {

// The address the about windows' link opens, whatever text the skin shows for it.
inline constexpr const char* MakerWebAddress = "https://www.tavrex.com/";

// What the about windows have in common: a close button, a version line and a link to the maker.
class AboutWindowBase : public SkinnedWindow {
    Q_OBJECT
public:
    explicit AboutWindowBase(QWidget* parent = nullptr);

    ImageButton* btnClose;
    QLabel* Label1;
    QLabel* Label2;

protected:
    QLabel* addVersionLabel();
    void applyColors(const TSkin& skin);
};

// About the player itself.
class TAboutForm : public AboutWindowBase {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    void applySkin(const TSkin& skin);

    QLabel* lblVersion;
};

// About the training centre that ships the skin.
class TAboutForm2 : public AboutWindowBase {
    Q_OBJECT
public:
    explicit TAboutForm2(QWidget* parent = nullptr);
    void applySkin(const TSkin& skin);

    QLabel* lblversion;
};

}  // namespace corvala
