#pragma once
// One section of the program's text file, named once where its texts are read:
//     constexpr TTextSection texts{PL_text_section};
//     ... texts.line(3) ...
// so a window's or a message's lines do not each repeat the section's name.

#include <string>
#include <string_view>

namespace velmora
{

class TTextSection
{
  public:
    // name: the section as the text file names it (any case). The section keeps only a view of
    // it, so it is a string literal or one of the program's *_section constants.
    constexpr explicit TTextSection(std::string_view name) : name_(name) {}

    // Line number (counted from 1) of the section in the program's text file (GLB_textfile);
    // empty when the file has no such section or the section no such line.
    std::string line(int number) const;

  private:
    std::string_view name_;
};

} // namespace velmora
