/*
 * Builds the modal About window: a scroll area filled by the credits page, with an OK button laid
 * over it. The constructor compares the page with the work area from the setup, and the result,
 * scrolls_, later decides the button's position and whether the window opens maximized. A person
 * panel opened from the page is closed when this window becomes active again or a key reaches it.
 */
#include "intro/about_form.h"

#include "big_picture/big_picture_form.h"
#include "core/gui/window_sizes.h"
#include "core/textfile.h"
#include "intro/about_credits_page.h"
#include "intro/edition_credits.h"
#include "intro/introduction_layout.h"
#include "panels/person_form.h"
#include "pictures/fine_pictures.h"
#include "pictures/jpeg_pictures.h"
#include "platform/gui/qt_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <memory>

namespace velmora
{

namespace
{
// Editions 103 and 105 show their credits without the picture.
TAboutPicture about_picture(int edition_number, int colour_count)
{
    if (colour_count <= INTRO_few_colours || edition_number == 103 || edition_number == 105)
        return {};
    TAboutPicture about;
    // The plain picture is loaded first because its size is passed on for the fine one; a resource
    // that yields no picture leaves it null.
    about.picture = jpeg_from_resource(ABOUT_picture_name).value_or(QImage());
    about.fine = PIC_fine_picture(jpeg_from_resource(ABOUT_fine_picture_name), about.picture.size(),
                                  ABOUT_fine_picture_scale);
    return about;
}
} // namespace

TAboutSetup ABOUT_setup_for_screen(const Tdata* collection)
{
    TAboutSetup setup;
    setup.edition = GLB_edition();
    setup.colour_count = BP_display_colour_count();
    setup.collection = collection;
    // Without a primary screen the work area stays invalid, and the form is then neither limited
    // in height nor centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setup.work_area = screen->availableGeometry();
    return setup;
}

// The page keeps the fonts by reference and the collection by pointer, so both must outlive the
// form.
TAboutForm::TAboutForm(QWidget* owner, const TAboutSetup& setup, const TListFonts& fonts)
    : QDialog(owner, Qt::Dialog)
{
    setModal(true);
    setWindowTitle(to_qstring(
        about_caption(GLB_textfile().get_line(ABOUT_texts_section, 1), setup.edition.title)));
    scroll_area_ = new QScrollArea(this);
    scroll_area_->setFrameShape(QFrame::NoFrame);
    scroll_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No parent is given because setWidget below hands the page to the scroll area, which then
    // owns and deletes it.
    page_ = new TAboutCreditsPage(nullptr, setup.edition, setup.collection,
                                  about_picture(setup.edition.number, setup.colour_count), fonts);
    ok_button_ = new QPushButton(QStringLiteral("OK"), this);
    ok_button_->setDefault(true);
    ok_button_->setAutoDefault(true);
    connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
    page_->set_button_room(ok_button_->sizeHint().width() + button_margin);
    scroll_area_->setWidget(page_);

    // The window is as large as its page; one that does not fit the work area scrolls.
    const QSize page = page_->size();
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    // With a frame allowance of 30, a page 700 high needs 730; in a work area 720 high the window
    // therefore scrolls and is made 690 high, and wider by the scroll bar.
    scrolls_ = setup.work_area.isValid() && page.height() + frame > setup.work_area.height();
    const int scroll_bar = scroll_area_->verticalScrollBar()->sizeHint().width();
    resize(
        GLB_kept_window_size(*this, {page.width() + (scrolls_ ? scroll_bar : 0),
                                     scrolls_ ? setup.work_area.height() - frame : page.height()}));
    if (setup.work_area.isValid())
        move(centred_in(frameGeometry().size() + QSize(0, frame), setup.work_area));
}

void TAboutForm::set_link_opener(TLinkOpener opener)
{
    page_->set_link_opener(std::move(opener));
}

void TAboutForm::show_sized()
{
    if (scrolls_)
        showMaximized();
    else
        show();
}

// The button is a child of the form, not of the page, so it stays in place while the credits
// scroll; raise keeps it above the scroll area.
void TAboutForm::place_ok_button()
{
    // Only a window that scrolls has the scroll bar at its right edge.
    const int bar_width = scrolls_ ? scroll_area_->verticalScrollBar()->sizeHint().width() : 0;
    ok_button_->resize(ok_button_->sizeHint());
    ok_button_->move(width() - bar_width - ok_button_->width() - button_margin, button_margin);
    ok_button_->raise();
}

void TAboutForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    scroll_area_->setGeometry(rect());
    place_ok_button();
}

bool TAboutForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        PF_close_person_form_of(*page_);
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        place_ok_button();
    return handled;
}

// The key still goes on to QDialog, so Escape rejects the window even when a person panel was
// open.
void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    PF_close_person_form_of(*page_);
    QDialog::keyPressEvent(event);
}

void ABOUT_show_about(QWidget& owner, const Tdata& collection)
{
    auto form = std::make_unique<TAboutForm>(&owner, ABOUT_setup_for_screen(&collection));
    // exec shows the window itself, without show_sized, so the maximized state must be set
    // beforehand.
    if (form->scrolls())
        form->setWindowState(Qt::WindowMaximized);
    form->exec();
}

} // namespace velmora
