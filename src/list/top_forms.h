#pragma once
// The open main windows of the program: the primary window first, then the secondary windows in
// the order they were opened (show windows are not in it). The position of a window here is its
// number: it names the window in its caption and its settings section "WINDOW " + n, and the
// keyboard cycles through the windows in this order.

#include <string>
#include <vector>

namespace velmora
{

class TChildForm;

// The number of main windows open when the program closed (GENERAL).
inline constexpr const char* TOPF_windows_key = "Windows";

class Ttop_forms
{
  public:
    // Appends a window; a window added twice is in the list twice.
    void add_form(TChildForm* form);
    // Removes every entry of the window.
    void delete_form(const TChildForm* form);

    int count() const { return static_cast<int>(forms_.size()); }
    TChildForm* form_at(int index) const { return forms_.at(static_cast<std::size_t>(index)); }
    // The first entry (the primary window); null when the list is empty.
    TChildForm* main_child_form() const;
    // The entry after the window; the first when the window is the last or not in the list.
    TChildForm* next(const TChildForm* form) const;
    // The entry before the window; the last when the window is the first or not in the list.
    TChildForm* previous(const TChildForm* form) const;

    // The caption of the window at a 0-based position: the edition's title, its version unless
    // it is "1.0", and from the second window on " : " and the position; " & " reads " and ".
    static std::string caption(int position);
    // Gives every window the caption of its position.
    void rewrite_captions() const;
    // GENERAL/Windows = the number of entries, and entry k (1-based) writes "WINDOW " + k.
    void write_data_to_ini_file() const;

  private:
    int index_of(const TChildForm* form) const;

    std::vector<TChildForm*> forms_; // not owned: each window is owned by its Qt parent
};

} // namespace velmora
