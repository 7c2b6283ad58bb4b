#include "core/text_section.h"

#include "core/textfile.h"

namespace velmora
{

std::string TTextSection::line(int number) const
{
    return GLB_textfile().get_line(std::string(name_), number);
}

} // namespace velmora
