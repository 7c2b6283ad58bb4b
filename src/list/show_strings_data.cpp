#include "list/show_strings_data.h"

#include "core/edition.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "data/collection.h"

namespace velmora
{

namespace
{

constexpr int default_order = 2;
constexpr int main_scientific = 1;
constexpr int main_other_language = 2;

// The order a list really uses. Editions 103 and 110 have only their own order; order 1 is
// otherwise used only where the edition offers it. An order the collection has no families in
// (an edition without alternative orders) would give an empty list, so order 1 stands in.
int usable_order(const Tdata& data, int wanted)
{
    const TEdition& edition = GLB_edition();
    if (edition.number == 103 || edition.number == 110)
        return GLB_first_order;
    int order = wanted >= GLB_first_order && wanted <= GLB_last_order ? wanted : default_order;
    if (order == GLB_first_order && !edition.order_offered[GLB_first_order])
        order = default_order;
    if (!data.first_family(order))
        order = GLB_first_order;
    return order;
}

// The position of the value in the list of "Main" values + 1; an unknown value keeps the
// default.
int main_name_from_text(const std::string& text)
{
    const std::string wanted = GLB_upper_case(text);
    for (int i = 0; i < 2; ++i)
        if (GLB_upper_case(SHST_main_values[i]) == wanted)
            return i + 1;
    return main_other_language;
}

} // namespace

std::string SHST_window_section(int window_number)
{
    return "WINDOW " + std::to_string(window_number);
}

SHST_TShowStringsData::SHST_TShowStringsData(const Tdata& data, bool show_scientific_names,
                                             bool show_other_language_names)
    : show_scientific(show_scientific_names), show_other_language(show_other_language_names),
      systematic_order(usable_order(data, default_order)),
      visible(std::make_unique<TVisibleSpeciesAndRecordings>(data)), data_(data)
{
}

SHST_TShowStringsData::SHST_TShowStringsData(const Tdata& data, const std::string& section)
    : visible(std::make_unique<TVisibleSpeciesAndRecordings>(data, section)), data_(data)
{
    show_other_language = GLB_read_ini_bool(section, SHST_other_language_key, true);
    // Without other-language names the scientific ones are the only names left.
    show_scientific =
        show_other_language ? GLB_read_ini_bool(section, SHST_scientific_key, true) : true;
    main_name = main_name_from_text(
        GLB_read_ini_string(section, SHST_main_key, SHST_main_values[main_other_language - 1]));
    systematic_order =
        usable_order(data, GLB_read_ini_integer(section, SHST_systematic_order_key, default_order));
    show_threatened = GLB_read_ini_bool(section, SHST_show_threatened_key, true);
}

SHST_TShowStringsData::~SHST_TShowStringsData() = default;

void SHST_TShowStringsData::copy_from(const SHST_TShowStringsData& other)
{
    show_scientific = other.show_scientific;
    show_other_language = other.show_other_language;
    main_name = other.main_name;
    systematic_order = other.systematic_order;
    show_threatened = other.show_threatened;
    visible->copy_from(*other.visible);
}

std::unique_ptr<SHST_TShowStringsData> SHST_TShowStringsData::clone() const
{
    auto copy =
        std::make_unique<SHST_TShowStringsData>(data_, show_scientific, show_other_language);
    copy->copy_from(*this);
    return copy;
}

void SHST_TShowStringsData::write(const std::string& section) const
{
    GLB_write_ini_bool(section, SHST_other_language_key, show_other_language);
    GLB_write_ini_bool(section, SHST_scientific_key, show_scientific);
    const int main_index = main_name == main_scientific ? 0 : 1;
    GLB_write_ini_string(section, SHST_main_key, SHST_main_values[main_index]);
    GLB_write_ini_integer(section, SHST_systematic_order_key, systematic_order);
    GLB_write_ini_bool(section, SHST_show_threatened_key, show_threatened);
    visible->save(section);
}

TNameSettings SHST_TShowStringsData::names() const
{
    return TNameSettings{show_scientific, show_other_language, main_name};
}

void SHST_TShowStringsData::set_names(const TNameSettings& names)
{
    show_scientific = names.show_scientific;
    show_other_language = names.show_other_language;
    main_name = names.main_name;
}

} // namespace velmora
