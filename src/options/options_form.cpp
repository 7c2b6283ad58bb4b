/*
 * Runs the options dialog for one list window: its pages are filled from the window's settings,
 * shown, and read back after OK. run_options drives it all. accept keeps the dialog open until the
 * visible pages pass their checks, collect then gathers the choices and tells whether the list
 * must be built again, and rebuild writes them into the window's settings. Pages that do not apply
 * are hidden tabs, and each step asks for the tab's visibility before it uses such a page. The
 * size is worked out when the dialog is shown, as it depends on laid-out tabs.
 */
#include "options/options_form.h"

#include "core/edition.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/gui/window_sizes.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"
#include "options/area_page.h"
#include "options/audio_cd_frames.h"
#include "options/output_device_frame.h"
#include "options/settings_frames.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/volume_control_form.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

namespace velmora
{

namespace
{

constexpr QSize default_client_size(640, 470);
constexpr int button_row_height = 44;
constexpr int margin = 6;

constexpr TTextSection settings_frame_texts{OPT_settings_frame_section};
constexpr TTextSection select_area_frame_texts{OPT_select_area_frame_section};
constexpr TTextSection audio_cds_frame_texts{OPT_audio_cds_frame_section};
constexpr TTextSection common_texts{OPT_globs_section};

// A page inside a scroll area: where the screen is too small for the page at a large text size,
// it scrolls instead of cutting its frames off.
QScrollArea* scrolled(QWidget* page)
{
    // Made without a parent: addTab takes the area over, and the area takes over the page. A
    // resizable page fills the area but does not shrink below its minimum size, which fit_pages
    // sets.
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

bool edition_has_area_page()
{
    const int edition = GLB_edition().number;
    return edition == 101 || edition == 106;
}

} // namespace

TOptionsForm::TOptionsForm(const TOptionsFormContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(to_qstring(settings_frame_texts.line(1)));
    pages_ = new QTabWidget(this);
    settings_ = new TFrameSettings(context.data, context.program_chooser, context.volume_control);
    pages_->addTab(scrolled(settings_), to_qstring(settings_frame_texts.line(1)));
    area_ = new TFrameSelectAreaForOptions;
    // The tab is added even where it will be hidden, so the tabs keep their indexes and a stored
    // page number means the same page everywhere.
    area_index_ = pages_->addTab(scrolled(area_), to_qstring(select_area_frame_texts.line(1)));
    pages_->setTabVisible(area_index_, edition_has_area_page());
    audio_cds_ = new TFrameAudioCDsSettings(context.data, context.image_chooser);
    audio_cd_index_ =
        pages_->addTab(scrolled(audio_cds_), to_qstring(audio_cds_frame_texts.line(1)));
    pages_->setTabVisible(audio_cd_index_, audio_cds_->needed());

    ok_ = new QPushButton(to_qstring(common_texts.line(OPT_ok_line)), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(to_qstring(common_texts.line(OPT_cancel_line)), this);
    connect(ok_, &QPushButton::clicked, this, &TOptionsForm::accept);
    connect(cancel_, &QPushButton::clicked, this, &TOptionsForm::reject);

    const int page = GLB_read_ini_integer(GLB_general_section, OPT_last_page_key, 0);
    // A page that does not exist here (another edition, a damaged file) opens the first.
    pages_->setCurrentIndex(page >= 0 && page < pages_->count() && pages_->isTabVisible(page) ? page
                                                                                              : 0);
    resize(default_client_size);
}

TOptionsForm::~TOptionsForm()
{
    // The child widgets still exist in the destructor's body, so the tabs can be asked here. The
    // page is remembered after Cancel as well.
    GLB_write_ini_integer(GLB_general_section, OPT_last_page_key, pages_->currentIndex());
}

int TOptionsForm::audio_cd_drive_index() const
{
    return audio_cds_->player->drive_index();
}

int TOptionsForm::run_options(TChildForm& window)
{
    // Without a filled list there are no settings to show, and the dialog is not opened.
    TShowForm* view = window.list_view();
    if (!view || !view->is_filled())
        return QDialog::Rejected;
    window_ = &window;
    // The frames measure their texts in the font they will show.
    setFont(GLB_list_fonts().list_font().font);
    settings_->show_for(*view);
    const TVisibleSpeciesAndRecordings& visible = *view->engine().settings().visible;
    if (pages_->isTabVisible(audio_cd_index_))
        audio_cds_->show_set(visible.used_audio_cds);
    // The page needs both an edition that has it and a selected area in this window, so the choice
    // made in the constructor is settled anew here.
    const bool area_page = edition_has_area_page() && visible.selected_area;
    pages_->setTabVisible(area_index_, area_page);
    if (area_page)
        area_->show_area(*visible.selected_area);
    if (!pages_->isTabVisible(pages_->currentIndex()))
        pages_->setCurrentIndex(0);

    const int result = exec();
    if (result != QDialog::Accepted)
    {
        settings_->names->restore();
        settings_->sound_editor->restore();
    }
    else
    {
        bool show_threatened = true;
        int order = 0;
        // The two values above are only starting values for collect to fill; rebuild runs only
        // when collect reports a change that the list depends on.
        if (collect(window, show_threatened, order))
            rebuild(window, show_threatened, order);
    }
    window_ = nullptr;
    return result;
}

void TOptionsForm::accept()
{
    // Only visible pages are checked, as the user could not correct a hidden one. Returning
    // without QDialog::accept keeps the dialog open.
    if (pages_->isTabVisible(audio_cd_index_) && !audio_cds_->check())
        return;
    if (pages_->isTabVisible(area_index_) && !area_->can_close())
        return;
    QDialog::accept();
}

bool TOptionsForm::collect(TChildForm& window, bool& show_threatened, int& order)
{
    const SHST_TShowStringsData& settings = window.list_view()->engine().settings();
    // The results are joined with |= and not with ||, which would skip the later collect calls
    // once one had reported a change, and their settings would be lost.
    bool rebuild_needed = settings_->text_size->collect();
    rebuild_needed |= settings_->threatened->collect(show_threatened);
    // Starts from the present order, so a hidden order frame leaves it unchanged.
    order = settings.systematic_order;
    if (!settings_->order->isHidden())
        rebuild_needed |= settings_->order->collect(order);
    settings_->web_browser->collect();
    settings_->output_device->collect();
    if (settings_->volume)
        settings_->volume->Apply();
    // Starts from the window's present set, the one the CD page was filled with, and is kept in a
    // member until rebuild writes it.
    available_ = settings.visible->used_audio_cds;
    if (pages_->isTabVisible(audio_cd_index_))
        rebuild_needed |= audio_cds_->collect(available_);
    // The area is only asked about here; its selection is copied in rebuild, after
    // prepare_rebuild.
    if (pages_->isTabVisible(area_index_))
        rebuild_needed |= area_->selection_changed();
    return rebuild_needed;
}

// Changes the settings between prepare_rebuild and finish_rebuild. It relies on a collect call
// just before, which set available_.
void TOptionsForm::rebuild(TChildForm& window, bool show_threatened, int order)
{
    window.prepare_rebuild();
    SHST_TShowStringsData& settings = window.saved_settings();
    settings.show_threatened = show_threatened;
    settings.systematic_order = order;
    if (pages_->isTabVisible(area_index_) && settings.visible->selected_area)
        area_->take_selection(*settings.visible->selected_area);
    settings.visible->used_audio_cds = available_;
    window.finish_rebuild();
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Must follow the base class's event and the showing, since it measures the tabs as laid out.
    fit_pages();
    pages_->setFocus();
}

void TOptionsForm::fit_pages()
{
    // Every page gets the room of the showing one: what the tabs add around a page is measured
    // on the page and the tabs as they were last laid out together.
    const QSize around = pages_->size() - pages_->currentWidget()->size() +
                         QSize(2 * margin, margin + button_row_height);
    // If the tabs are 628 by 420 around a page of 620 by 390, around is 8 + 12 by 30 + 50, so 20
    // by 80, and the default 640 by 470 leaves a page of 620 by 390. The other pages can only
    // enlarge this.
    QSize page = default_client_size - around;
    if (pages_->isTabVisible(area_index_))
        page = page.expandedTo(area_->needed_size() + QSize(2, 2));
    if (pages_->isTabVisible(audio_cd_index_))
        page = page.expandedTo(audio_cds_->needed_size());
    page = settings_->needed_size(page);
    for (QWidget* contents : {static_cast<QWidget*>(settings_), static_cast<QWidget*>(area_),
                              static_cast<QWidget*>(audio_cds_)})
        contents->setMinimumSize(page);
    // The dialog stays on the screen; the pages scroll where it cannot give them their room.
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    // What the screen offers less the window's own border and title: 1920 by 1040 with a border of
    // 10 by 40 leaves 1910 by 1000. Without a screen the wanted size is the limit.
    const QSize room =
        shown_on ? shown_on->availableGeometry().size() - frameGeometry().size() + geometry().size()
                 : page + around;
    QSize wanted = page + around;
    // A vertical scroll bar will appear and take width from the page, so the dialog grows by that
    // much to avoid a horizontal one too.
    if (wanted.height() > room.height())
        wanted.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(GLB_kept_window_size(*this, wanted.boundedTo(room)));
    // A resize to the size the dialog already has sends no resize event, so the buttons are placed
    // here as well.
    place_buttons();
}

void TOptionsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    place_buttons();
}

void TOptionsForm::place_buttons()
{
    pages_->setGeometry(margin, margin, width() - 2 * margin,
                        height() - button_row_height - margin);
    const int ok_width = std::max(ok_->sizeHint().width(), cancel_->sizeHint().width());
    ok_->resize(ok_width, ok_->sizeHint().height());
    cancel_->resize(ok_width, ok_->sizeHint().height());
    const int top = height() - button_row_height + (button_row_height - ok_->height()) / 2;
    // Two buttons with a gap of one button's width are centred as three widths: in 640 with
    // buttons of 80, OK starts at 200 and Cancel at 360, ending at 440.
    ok_->move((width() - 3 * ok_width) / 2, top);
    cancel_->move(ok_->x() + 2 * ok_width, top);
}

} // namespace velmora
