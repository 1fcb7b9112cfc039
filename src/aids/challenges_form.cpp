#include "challenges_form.h"

#include "special_list_box.h"
#include "window_look.h"

namespace corvala {

namespace {

constexpr QPoint OffsetFromMainWindow{386, 30};
const QColor ListColor(165, 148, 173);

}  // namespace

TChallenges::TChallenges(QWidget* parent) : TMarkedListWindow(parent, OffsetFromMainWindow)
{
    SetPaletteColor(*Panel1, QPalette::Window, ListColor);
    SetPaletteColor(*ListBox1, QPalette::Base, ListColor);
}

void TChallenges::ApplySkin(const TSkin&)
{
    // The challenge list keeps its own colour whatever the skin.
}

void TChallenges::lineClicked(int line)
{
    hide();
    if (OnChoose)
        OnChoose(line);
}

}  // namespace corvala
