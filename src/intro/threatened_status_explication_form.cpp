/*
 * Composes the marked-up explanation of the three threat categories and hands it to the text panel
 * for layout. The caller first pairs the names with their meanings through THREAT_list_categories,
 * then passes the result to show_threatened_explanation and shows the panel.
 */
#include "intro/threatened_status_explication_form.h"

#include "core/gui/marked_up_text.h"
#include "core/text_section.h"

namespace velmora
{

namespace
{
constexpr TTextSection threat_texts{THREAT_texts_section};

std::string emphasized(const std::string& text, char mark)
{
    return mark + text + mark;
}
} // namespace

std::array<TThreatCategory, 3> THREAT_list_categories(const std::array<std::string, 3>& names)
{
    // The meanings follow the file's order: vulnerable, endangered, critically endangered.
    return {{{names[0], threat_texts.line(4)},
             {names[1], threat_texts.line(6)},
             {names[2], threat_texts.line(5)}}};
}

TThreatenedStatusExplicationForm::TThreatenedStatusExplicationForm(QWidget* owner,
                                                                   const TListFonts& fonts)
    : TTextPanel(owner, fonts)
{
}

void TThreatenedStatusExplicationForm::show_threatened_explanation(
    QPoint at, const std::array<TThreatCategory, 3>& categories)
{
    std::string text;
    for (const TThreatCategory& category : categories)
        text += emphasized(category.name, markup::bold) + markup::line_break +
                category.explanation + markup::line_break + markup::line_break;
    text += threat_texts.line(7) + " " + emphasized(THREAT_source_book, markup::italic) + ", " +
            threat_texts.line(8) + " " + emphasized(THREAT_source_organisation, markup::underline) +
            ".";
    lay_out(at, text, THREAT_source_address);
}

} // namespace velmora
