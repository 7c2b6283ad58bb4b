#pragma once
// The information and photographer panels of a big picture window: the picture's description
// panel and the person panel, made over the window at their first use and kept with it.

#include "big_picture/big_picture_form.h"
#include "big_picture/picture_info_form.h"
#include "panels/person_form.h"

#include <QPointer>
#include <memory>

namespace velmora
{

class TBigPicturePanelWindows final : public TBigPicturePanels
{
  public:
    // map_opener: how the information panel opens the map of the picture's locality; none:
    // the locality opens nothing.
    explicit TBigPicturePanelWindows(TLocalityMapOpener map_opener = {});

    void show_information(QWidget& window, const Tbig_picture& picture,
                          const std::string& caption_name, QPoint at) override;
    void show_photographer(QWidget& window, Tperson& photographer, QPoint at) override;
    bool information_visible() const override;
    bool photographer_visible() const override;
    void close_all() override;
    void open_locality_map() override;

    TPictureInfoForm* information() const { return information_; }
    TPersonForm* photographer() const { return photographer_; }

  private:
    TLocalityMapOpener map_opener_;
    // Children of the window, which deletes them.
    QPointer<TPictureInfoForm> information_;
    QPointer<TPersonForm> photographer_;
};

// The panels every big picture window of the program gets.
std::unique_ptr<TBigPicturePanels> BP_make_panels(TLocalityMapOpener map_opener = {});

} // namespace velmora
