#pragma once
// An area scheme: the fixed list of two-letter area codes of an edition and a set of its areas.
// Species carry one (their distribution, parsed strictly from the data tables); list windows
// carry one (the areas the user wants to see, kept in the window's settings section).

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

// The settings key of a window's selected areas.
inline constexpr const char* AREA_selected_area_key = "Selected Area";

// The largest number of areas a scheme has (Westrel: 21).
inline constexpr int AREA_max_count = 32;
// The areas in a set, one bit per area in scheme order.
using TAreaFlags = std::bitset<AREA_max_count>;

// Which selection frame edits a scheme (the frames live with the windows).
enum class TAreaFrameKind
{
    westrel,
    eastrel,
    country
};

class TArea
{
  public:
    virtual ~TArea() = default;

    // Reads a distribution code string ("PE-BO-OT") and sets the areas it names; the set is not
    // cleared first. Strict (species data): a bad code is fatal, with name (the species'
    // scientific name) in the message. Lenient (settings): a bad code selects all areas.
    virtual void parse_codes(std::string_view text, const std::string& name, bool strict);
    // Reads the window's selection from "Selected Area" of the settings section; empty selects
    // all areas, anything else is parsed leniently.
    virtual void load_selection(const std::string& section);
    // Writes the codes of the set areas, joined by "-", to "Selected Area" of the section.
    virtual void save_selection(const std::string& section) const;
    virtual void select_all();
    // Copies the other set's flags (areas the other scheme lacks are cleared).
    virtual void copy_from(const TArea& other);
    // True when this set and the selected set share an area.
    virtual bool overlaps(const TArea& selected) const;
    // Asked only in schemes that define it (the base answers false).
    virtual bool is_endemic() const;
    virtual bool needs_country_name() const;
    virtual std::string endemic_country_name() const;
    // Whether a recording made in this country lies inside the selection (base: false).
    virtual bool country_is_selected(const std::string& country) const;
    virtual bool only_outside_home_countries() const;
    // The text of the selection for the status bar (base: empty).
    virtual std::string selection_text() const;

    int count() const { return static_cast<int>(codes_->size()); }
    const std::string& code(int index) const { return codes_->at(static_cast<std::size_t>(index)); }
    bool is_set(int index) const;
    // Out-of-range indexes are ignored.
    void set(int index, bool value);
    void clear_all();
    // Bits past count() are always clear.
    const TAreaFlags& flags() const { return flags_; }
    // The index of a code in the scheme, or -1.
    int index_of(std::string_view code) const;
    TAreaFrameKind frame_kind() const { return frame_kind_; }

  protected:
    // The code table is the scheme's own, shared by every set of the scheme (every species has
    // one), so it must outlive them all: schemes pass a static table.
    TArea(const std::vector<std::string>& codes, TAreaFrameKind frame_kind);
    // Copies only as the scheme itself (no slicing through the base).
    TArea(const TArea&) = default;
    TArea& operator=(const TArea&) = default;

  private:
    TAreaFlags flags_;
    const std::vector<std::string>* codes_;
    TAreaFrameKind frame_kind_;
};

} // namespace velmora
