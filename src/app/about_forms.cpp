/*
 * Builds the three about windows on a skinned window base. The shared base adds a close button
 * that accepts the dialog, a text label and a clickable link label. The two windows about the
 * player place these labels and a right-aligned version line: one has fixed texts, the other takes
 * its texts from the skin each time a skin is applied. The skin's window shows only the skin
 * picture, which closes the window when clicked, with a link over an area the skin gives. Every
 * link click goes through OpenAddressWith, so a set OpenAddress action replaces the desktop's
 * handler.
 */
#include "about_forms.h"

#include "screen_controls.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace corvala {

namespace {

// A label with a hand cursor that reports clicks; underlined where it shows text.
class LinkLabel : public QLabel {
public:
    // The underline is set on the font, so it shows on any text given to the label later.
    LinkLabel(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }

protected:
    // Any mouse release over the label counts as a click, whichever button it was.
    void mouseReleaseEvent(QMouseEvent*) override { clicked_(); }

private:
    std::function<void()> clicked_;
};

}  // namespace

void OpenAddressWith(const std::function<void(const QString&)>& open, const QString& address)
{
    if (open)
        open(address);
    else
        QDesktopServices::openUrl(QUrl(address));
}

// Label2's click opens MakerWebAddress rather than the label's text, so a skin-given address in
// TAboutForm2 changes only what is shown.
AboutWindowBase::AboutWindowBase(QWidget* parent)
    : SkinnedWindow({326, 166}, parent), btnClose(addButton({156, 105, 152, 39}, tr("Close"))), Label1(new QLabel(this)),
      Label2(new LinkLabel(this, [this] { OpenAddressWith(OpenAddress, QString::fromLatin1(MakerWebAddress)); }))
{
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(btnClose, &QAbstractButton::clicked, this, &QDialog::accept);
}

QLabel* AboutWindowBase::addVersionLabel()
{
    auto* label = new QLabel(QStringLiteral("Version 1.0"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Right-aligned at x 258: the label ends there and grows to the left.
    label->setGeometry(158, 86, 100, 16);
    return label;
}

void AboutWindowBase::applyColors(const TSkin& skin)
{
    QPalette colors = palette();
    // Only the window colour changes; the palette's other roles are kept.
    colors.setColor(QPalette::Window, ToQColor(skin.colors.DarkColor));
    setPalette(colors);
}

TAboutForm::TAboutForm(QWidget* parent) : AboutWindowBase(parent), lblVersion(addVersionLabel())
{
    setWindowTitle(QStringLiteral("About Lumora"));
    Label1->setGeometry(148, 14, 165, 63);
    Label1->setWordWrap(true);
    Label1->setText(tr("Corvala training player by Tavrex."));
    Label2->setGeometry(150, 50, 165, 16);
    Label2->setText(QString::fromLatin1(MakerWebAddress));
}

void TAboutForm::ApplySkin(const TSkin& skin)
{
    applyColors(skin);
    setSkinPicture(skin.picture(SkinPicture::AboutLumora));
    SetButtonImage(btnClose, skin, SkinButton::AboutLumoraClose);
}

TAboutForm2::TAboutForm2(QWidget* parent) : AboutWindowBase(parent), lblversion(addVersionLabel())
{
    Label1->setGeometry(148, 14, 165, 85);
    Label1->setWordWrap(true);
    Label2->setGeometry(150, 50, 150, 13);
}

void TAboutForm2::ApplySkin(const TSkin& skin)
{
    applyColors(skin);
    setSkinPicture(skin.picture(SkinPicture::About));
    SetButtonImage(btnClose, skin, SkinButton::AboutClose);
    // These texts are replaced each time a skin is applied, so they follow a change of skin.
    Label1->setText(skin.about.copyrightMessage);
    Label2->setText(skin.about.webAddress);
    lblversion->setText(QStringLiteral("Version ") + skin.about.version);
}

TAboutSkin::TAboutSkin(QWidget* parent)
    : SkinnedWindow({320, 200}, parent), Link(new LinkLabel(this, [this] { OpenAddressWith(OpenAddress, linkAddress_); }))
{
    setWindowTitle(QStringLiteral("About Skin"));
    connect(GIFImage1, &PictureBox::mouseReleased, this, &QDialog::accept);
    // Translucent so that the skin's picture shows through the clickable area.
    Link->setAttribute(Qt::WA_TranslucentBackground);
    Link->hide();
}

void TAboutSkin::ApplySkin(const TSkin& skin)
{
    setSkinPicture(skin.picture(SkinPicture::AboutSkin));
    // The click lambda reads linkAddress_ when the click happens, so the link follows the skin
    // applied last.
    linkAddress_ = skin.aboutSkin.linkAddress;
    Link->setGeometry(skin.aboutSkin.linkArea);
    Link->setToolTip(linkAddress_);
    Link->setVisible(skin.aboutSkin.linkVisible);
}

}  // namespace corvala
