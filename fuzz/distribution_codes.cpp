// The distribution code parser of every area scheme, strict (species data) and lenient
// (settings). A strict parse of a bad code is fatal: the fatal handler here throws instead.
#include "areas/area_schemes.h"
#include "platform/messages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
class SilentMessages final : public velmora::TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return velmora::mb::default_answer(flags);
    }
};

struct FatalParse
{
};

void parse_with(std::unique_ptr<velmora::TArea> area, const std::string& text, bool strict)
{
    try
    {
        area->parse_codes(text, "Fuzzus fuzzi", strict);
    }
    catch (const FatalParse&)
    {
    }
    std::unique_ptr<velmora::TArea> selected = velmora::create_area_scheme(101);
    selected->select_all();
    area->overlaps(*area);
    area->overlaps(*selected);
    selected->overlaps(*area);
    area->is_endemic();
    area->endemic_country_name();
    area->selection_text();
    area->country_is_selected(text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentMessages messages;
    velmora::GLB_set_messages(&messages);
    velmora::GLB_set_fatal_handler([](int, const std::string&) { throw FatalParse{}; });
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const int edition : {101, 106, 113})
    {
        parse_with(velmora::create_area_scheme(edition), text, true);
        parse_with(velmora::create_area_scheme(edition), text, false);
    }
    return 0;
}
