#pragma once
// The page of the About window that scrolls: the about picture beside the credit lines. Names
// of the collection's persons are underlined and open the person panel; the maker's web
// address opens in the web browser.

#include "core/edition.h"
#include "core/gui/list_fonts.h"
#include "data/collection.h"
#include "intro/edition_credits.h"
#include "intro/link_opening.h"
#include "panels/form_with_underlined_items.h"

#include <QImage>
#include <string>
#include <vector>

namespace velmora
{

// The picture beside the credits (null for none) and the same with finer pixels (null when the
// program has none).
struct TAboutPicture
{
    QImage picture;
    QImage fine;
};

class TAboutCreditsPage final : public TFormWithUnderlinedItems
{
  public:
    static constexpr int margin = 10;
    // The person panel opens this far below the click.
    static constexpr int person_panel_drop = 4;

    // collection: where names are looked up as persons (none: no name is a person).
    TAboutCreditsPage(QWidget* owner, const TEdition& edition, const Tdata* collection,
                      TAboutPicture picture, const TListFonts& fonts);

    void set_link_opener(TLinkOpener opener) { open_web_page_ = std::move(opener); }
    // The room the OK button takes at the top right.
    void set_button_room(int width);

    // The credit lines as shown, without markup.
    std::vector<std::string> plain_lines() const;
    int line_height() const { return line_height_; }
    int text_left() const;
    // Baseline of a line (0-based).
    int baseline(int line) const { return margin + (line + 1) * line_height_; }
    // The place of the underlined words of the name or address shown on a line.
    QRect item_rect(int line, const std::string& words) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // What an underlined item opens: a person, or else a web address.
    struct TItemTarget
    {
        Tperson* person = nullptr;
        std::string address;
    };
    struct TCreditText
    {
        std::string role;                 // drawn in bold in the roles' column; may be empty
        std::string text;                 // marked up
        std::vector<TItemTarget> targets; // of the text's underlined items, in order
    };

    void build_lines(const TEdition& edition);
    std::string names_text(const std::vector<std::string>& names,
                           std::vector<TItemTarget>& targets) const;
    void lay_out();
    QPoint text_position(int line) const;

    const Tdata* collection_;
    const TListFonts& fonts_;
    TAboutPicture picture_;
    TLinkOpener open_web_page_ = INTRO_web_page_opener();
    std::vector<TCreditText> lines_;
    std::vector<TItemTarget> item_targets_; // one per underlined run
    int columns_ = 0;
    int text_lines_ = 0;
    int role_column_width_ = 0;
    int line_height_ = 0;
    int button_room_ = 0;
};

} // namespace velmora
