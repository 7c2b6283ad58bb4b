/*
 * Shows the information and photographer panels over a big picture window, making each at its
 * first use and refilling it for later pictures. The window is the parent that deletes them, and
 * the QPointers turn null when that happens, so the visibility tests and close_all check the
 * pointer first.
 */
#include "big_picture/big_picture_panels.h"

#include "big_picture/picture_description.h"
#include "panels/person_form.h"

namespace velmora
{

TBigPicturePanelWindows::TBigPicturePanelWindows(TLocalityMapOpener map_opener)
    : map_opener_(std::move(map_opener))
{
}

void TBigPicturePanelWindows::show_information(QWidget& window, const Tbig_picture& picture,
                                               const std::string& caption_name, QPoint at)
{
    // The opener is copied, not moved, so a panel that has to be made again still gets it.
    if (!information_)
        information_ = new TPictureInfoForm(&window, map_opener_);
    // Description and locality both rest on picture_place, so the underlined text and the place
    // its link opens agree.
    information_->show_picture_info(at, picture_description(picture), picture_place(picture),
                                    caption_name, picture.species);
    information_->show();
    information_->raise();
}

void TBigPicturePanelWindows::show_photographer(QWidget& window, Tperson& photographer, QPoint at)
{
    if (!photographer_)
        photographer_ = new TPersonForm(&window);
    photographer_->show_person(at, photographer, true);
    photographer_->show();
    photographer_->raise();
}

bool TBigPicturePanelWindows::information_visible() const
{
    return information_ && information_->isVisible();
}

bool TBigPicturePanelWindows::photographer_visible() const
{
    return photographer_ && photographer_->isVisible();
}

void TBigPicturePanelWindows::close_all()
{
    if (information_)
        information_->close();
    if (photographer_)
        photographer_->close();
}

void TBigPicturePanelWindows::open_locality_map()
{
    if (information_visible())
        information_->show_locality_map();
}

std::unique_ptr<TBigPicturePanels> BP_make_panels(TLocalityMapOpener map_opener)
{
    return std::make_unique<TBigPicturePanelWindows>(std::move(map_opener));
}

} // namespace velmora
