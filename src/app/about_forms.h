#pragma once

#include "skinned_window.h"

#include <functional>

class QLabel;

namespace corvala {

// What the about windows have in common: a close button, a version line and a link to the maker.
// A click on the link (Label2) opens the maker's address (MakerWebAddress), whatever text the
// skin shows for it.
class AboutWindowBase : public SkinnedWindow {
    Q_OBJECT
public:
    explicit AboutWindowBase(QWidget* parent = nullptr);

    ImageButton* btnClose;
    QLabel* Label1;
    QLabel* Label2;

    // The desktop's "open" action for the address; the desktop's default handler when not set.
    std::function<void(const QString&)> OpenAddress;

protected:
    QLabel* addVersionLabel();
    void applyColors(const TSkin& skin);
};

// About the player itself.
class TAboutForm : public AboutWindowBase {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    void ApplySkin(const TSkin& skin) override;

    QLabel* lblVersion;
};

// Opens the address with the given "open" action, or with the desktop's handler for addresses
// when there is none.
void OpenAddressWith(const std::function<void(const QString&)>& open, const QString& address);

// About the training centre that ships the skin.
class TAboutForm2 : public AboutWindowBase {
    Q_OBJECT
public:
    explicit TAboutForm2(QWidget* parent = nullptr);
    void ApplySkin(const TSkin& skin) override;

    QLabel* lblversion;
};

// About the skin in force: the skin's own picture, closed by a click on it, and, where the skin
// asks for it, a clickable area over the picture that opens the skin's address.
class TAboutSkin : public SkinnedWindow {
    Q_OBJECT
public:
    explicit TAboutSkin(QWidget* parent = nullptr);
    void ApplySkin(const TSkin& skin) override;

    QLabel* Link;
    // The desktop's "open" action for the address; the desktop's default handler when not set.
    std::function<void(const QString&)> OpenAddress;

private:
    QString linkAddress_;
};

}  // namespace corvala
