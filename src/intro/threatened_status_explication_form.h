#pragma once
// The panel that explains the threat categories when a threat status in the species list is
// clicked: each category's name and meaning, and the source of the categories with a link to
// the organisation that publishes them.

#include "intro/text_panel.h"

#include <array>

namespace velmora
{

// 1-3: the names of vulnerable, endangered, critically endangered; 4-6: their meanings in the
// same order; 7, 8: the words before the book and before the organisation.
inline constexpr const char* THREAT_texts_section = "THREATENEDBIRDS";
// The source of the categories.
inline constexpr const char* THREAT_source_book = "The Register of Threatened Wildlife";
inline constexpr const char* THREAT_source_organisation = "the Wildlife Status Council";
inline constexpr const char* THREAT_source_address =
    "https://www.wildlife-status-council.example/categories/";

struct TThreatCategory
{
    std::string name;
    std::string explanation;
};

// The categories the species list names (vulnerable, critically endangered, endangered, in
// that order), each with its meaning from the text file.
std::array<TThreatCategory, 3> THREAT_list_categories(const std::array<std::string, 3>& names);

class TThreatenedStatusExplicationForm final : public TTextPanel
{
  public:
    explicit TThreatenedStatusExplicationForm(QWidget* owner,
                                              const TListFonts& fonts = GLB_list_fonts());

    // Lays the panel out at the point (the owner's client coordinates); the caller shows it.
    void show_threatened_explanation(QPoint at, const std::array<TThreatCategory, 3>& categories);
};

} // namespace velmora
