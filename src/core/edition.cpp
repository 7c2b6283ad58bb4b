/*
 * Finds out which edition of the collection is present by reading a number from the edition file
 * and looking it up in a fixed table, then keeps the result for the rest of the program. At
 * start-up identify_edition reads the code, turns it into a TEdition and stores it through
 * GLB_set_edition, after which GLB_edition and GLB_edition_file_folder hand out the stored state.
 * A failure at any step leads to the fallback edition, so callers have a filled TEdition even
 * without a usable file. The remaining functions convert markup tags, tidy names and messages, and
 * choose or create the folder for the user's files.
 */
#include "core/edition.h"

#include "core/file_search.h"
#include "core/text_section.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "platform/text_encoding.h"
#include "platform/trimmed.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace velmora
{

namespace
{

// In the table, english also fills other_language in rows that have no second title;
// edition_from_code does not read the field there.
enum class Language
{
    english,
    spanish,
    dutch,
    portuguese
};

// Which code of a two-language row selects English.
enum class EnglishCode
{
    // With odd, row 101 is English for -18345 and Spanish for -18346; with even, row 113 is
    // English for 27518 and Spanish for 27519.
    odd,
    even,
    always
};

// One row per edition, matched by either of its two codes. The texts are plain pointers so that
// the whole table can be a compile-time constant; edition_from_code copies them into the strings
// of a TEdition.
struct EditionRow
{
    int number;
    int code_a;
    int code_b; // equal to code_a for single-code rows
    const char* english_title;
    const char* other_title; // nullptr for English-only rows
    Language other_language;
    EnglishCode english_is;
    const char* version;
    const char* update_path; // nullptr when the edition has no page of recent information
    bool order_choice;
    bool region_flags;
    bool subspecies_summary;
    const char* home_country_1;
    const char* home_country_2;
};

// The editions of the series. Every row that offers an order choice offers orders 2 and 3.
constexpr EditionRow edition_table[] = {
    {101, -18346, -18345, "Calls of the Veradine Hills", "Cantos de las Colinas Veradinas",
     Language::spanish, EnglishCode::odd, "3.0", "Veradine", true, true, false, nullptr, nullptr},
    {102, -15348, -15347, "Calls of the Ostmark Heights", "Cantos de las Alturas de Ostmark",
     Language::spanish, EnglishCode::odd, "1.0", nullptr, false, false, false, "Ostmark", nullptr},
    {103, 5733, 5734, "Croakers of the Ambren Fens", "Ranas de los Pantanos de Ambren",
     Language::spanish, EnglishCode::odd, "1.0", nullptr, false, false, false, "Ambrenia", nullptr},
    {104, 13733, 13734, "The Thornwing Families", "Las Familias Thornwing", Language::spanish,
     EnglishCode::odd, "1.0", nullptr, true, false, true, nullptr, nullptr},
    {105, 8362, 8362, "The Hollin Field Recordings", nullptr, Language::english,
     EnglishCode::always, "1.0", nullptr, true, false, false, nullptr, nullptr},
    {106, 13493, 13493, "Calls of the Saffra Isles", nullptr, Language::english,
     EnglishCode::always, "3.0", "Eastrel", true, true, false, nullptr, nullptr},
    {107, -9164, -9163, "Calls of the Northmoor Reaches", "Roepen van de Northmoor-vlakten",
     Language::dutch, EnglishCode::odd, "1.0", nullptr, true, false, false, nullptr, nullptr},
    {108, -3858, -3857, "Calls of the Dunholt Meadows", "Roepen van de Dunholtse Weiden",
     Language::dutch, EnglishCode::odd, "1.0", nullptr, true, false, false, nullptr, nullptr},
    {109, 8735, 8735, "The Greywater Sound Discs", nullptr, Language::english, EnglishCode::always,
     "1.2", "Greywater", true, false, false, nullptr, nullptr},
    {110, -3863, -3862, "Croakers of the Pellan Marsh", "Kwakers van het Pellanmoeras",
     Language::dutch, EnglishCode::odd, "1.0", nullptr, false, false, false, nullptr, nullptr},
    {111, 1659, 1660, "Calls of the Orvane Coast", "Cantos de la Costa de Orvane",
     Language::spanish, EnglishCode::odd, "2.0", "Orvane", true, false, false, "Orvania", nullptr},
    {112, 18351, 18352, "Calls of the Tamsel Forests", "Cantos de los Bosques de Tamsel",
     Language::spanish, EnglishCode::odd, "1.0", "Tamsel", true, false, false, "Tamselia",
     "Lower Tamsel"},
    {113, 27518, 27519, "Calls of the Quillon Range", "Cantos de la Cordillera Quillon",
     Language::spanish, EnglishCode::even, "1.0", "Quillon", true, false, false, "Quillonia",
     nullptr},
    {114, -3263, -3262, "Calls of the Brightwood Plateau", "Cantos do Planalto de Brightwood",
     Language::portuguese, EnglishCode::odd, "1.0", "Brightwood", true, false, false, "Brightwood",
     nullptr},
    {115, 13752, 13753, "Calls of the Korrin Valleys", "Cantos de los Valles de Korrin",
     Language::spanish, EnglishCode::even, "1.24", "Korrin", true, false, false, "Korrinia",
     nullptr},
    {116, 25731, 25732, "Calls of the Wendmere Plains", nullptr, Language::english,
     EnglishCode::always, "1.0", "Wendmere", true, false, false, nullptr, nullptr},
};

// Holds the fallback until identify_edition or GLB_set_edition replaces it, so GLB_edition has
// something to return before the edition file is read.
TEdition current_edition = fallback_edition();
std::string edition_file_folder;

bool selects_english(const EditionRow& row, int code)
{
    switch (row.english_is)
    {
    case EnglishCode::always:
        return true;
    case EnglishCode::odd:
        // The remainder of a negative odd number is -1 in C++, so the test has to be against 0 and
        // not 1: -18345 % 2 gives -1 and still counts as odd.
        return code % 2 != 0;
    case EnglishCode::even:
        return code % 2 == 0;
    }
    // The switch handles every enumerator, so only a value outside the enumeration would get here.
    return true;
}

// Sets all four flags in one go, so exactly one of them is true afterwards whatever they held
// before.
void set_language(TEdition& edition, Language language)
{
    edition.english = language == Language::english;
    edition.spanish = language == Language::spanish;
    edition.dutch = language == Language::dutch;
    edition.portuguese = language == Language::portuguese;
}

std::string language_page(const TEdition& edition)
{
    if (edition.english)
        return "EnterFromDiskProgramEnglish.htm";
    if (edition.spanish)
        return "EnterFromDiskProgramSpanish.htm";
    if (edition.dutch)
        return "EnterFromDiskProgramDutch.htm";
    if (edition.portuguese)
        return "EnterFromDiskProgramPortuguese.htm";
    return {};
}

// Reads the language flags and the version from edition, so both must be set before the call. Row
// 101 with an English code gives the host followed by
// "/Veradine/version3.0/EnterFromDiskProgramEnglish.htm". Without an update_path the address is
// empty.
std::string update_address(const EditionRow& row, const TEdition& edition)
{
    if (!row.update_path)
        return {};
    // The Korrin edition's pages stay in the folder of its first version.
    const std::string version_folder =
        row.number == 115 ? std::string("version1.0") : "version" + edition.version;
    const std::string address =
        std::string(VELMORA_WEB_HOST) + "/" + row.update_path + "/" + version_folder + "/";
    return address + language_page(edition);
}

// The first line of the edition file, or nullopt when the file has no line.
std::optional<std::string> first_line(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A file without a single byte fails here, whereas a blank first line is still a line: it
    // comes back as text and is turned down later by parse_code.
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

// The whole trimmed line has to be one decimal number that fits an int. "103 b" is refused because
// the conversion stops before the end, and a number too large for int is refused through ec. A
// leading minus sign is accepted, which the negative codes of the table need.
std::optional<int> parse_code(const std::string& line)
{
    const std::string text(trimmed(line));
    int code = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return code;
}

// The code from the edition file; nullopt after its message when there is none. The folder
// where the file was found is the collection's root.
std::optional<int> read_edition_code()
{
    std::string path;
    // Cleared first, so a search that fails does not leave the folder of an earlier call behind.
    edition_file_folder.clear();
    if (!GLB_find_file(GLB_edition_file_name, path))
    {
        constexpr TTextSection texts{"QL_GLOBS"};
        GLB_message(texts.line(1) + GLB_edition_file_name + texts.line(2), mb::icon_stop);
        return std::nullopt;
    }
    // Stored before the contents are checked, so the root folder is known even when the file turns
    // out to hold no usable code.
    edition_file_folder = GLB_folder_of(path);
    const auto line = first_line(path);
    if (!line)
    {
        GLB_message(std::string("\"") + GLB_edition_file_name + "\" is empty!", mb::icon_stop);
        return std::nullopt;
    }
    const auto code = parse_code(*line);
    if (!code)
        GLB_message(std::string("\"") + GLB_edition_file_name +
                        "\" does not begin with an edition code!",
                    mb::icon_stop);
    return code;
}

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    // getenv returns null for a variable that is not set, and a std::string must not be built from
    // null.
    return home ? std::string(home) : std::string("/");
}

// Where files go when the documents folder is missing or refused.
std::string documents_or_home()
{
    const std::string documents = os::documents_folder();
    return documents.empty() ? home_folder() : documents;
}

} // namespace

// Leaves the language flags, the order choice and the update address at their empty defaults; the
// title itself tells the user that the edition is unknown.
TEdition fallback_edition()
{
    TEdition edition;
    edition.number = 103;
    edition.title = GLB_unknown_edition_title;
    edition.english_title = GLB_unknown_edition_title;
    edition.version = "1.0";
    edition.folder_name = edition.english_title + " 1.0";
    return edition;
}

// Takes the first row with a matching code and fills edition from it. For code 13734 that is row
// 104, whose English code is the odd one, so the edition is Spanish and titled "Las Familias
// Thornwing" while english_title stays "The Thornwing Families".
bool edition_from_code(int code, TEdition& edition)
{
    for (const EditionRow& row : edition_table)
    {
        if (code != row.code_a && code != row.code_b)
            continue;
        // Starts from a blank value, so nothing the caller's object held before survives in a
        // field.
        edition = TEdition{};
        edition.number = row.number;
        // A row without a second title is English for both of its codes, as with 25731 and 25732
        // of row 116. This also keeps the null other_title from being used as a title below.
        const bool english = !row.other_title || selects_english(row, code);
        set_language(edition, english ? Language::english : row.other_language);
        edition.english_title = row.english_title;
        edition.title = english ? row.english_title : row.other_title;
        edition.version = row.version;
        // The folder name ends in " 1.0" whatever the version is: row 106 has version 3.0 and
        // still gets "Calls of the Saffra Isles 1.0".
        edition.folder_name = edition.english_title + " 1.0";
        edition.order_choice = row.order_choice;
        // Indexed by the order's number: places 0 and 1 stay false, and 2 and 3 follow the row.
        edition.order_offered = {false, false, row.order_choice, row.order_choice};
        edition.subspecies_summary = row.subspecies_summary;
        edition.region_flags = row.region_flags;
        edition.edition_104 = row.number == 104;
        edition.edition_105 = row.number == 105;
        // A null country becomes an empty string here, because assigning a null pointer to a
        // std::string is not allowed.
        edition.home_countries = {row.home_country_1 ? row.home_country_1 : "",
                                  row.home_country_2 ? row.home_country_2 : ""};
        // Has to come after the language and the version are set, since the address is built from
        // both.
        edition.update_address = update_address(row, edition);
        return true;
    }
    edition = fallback_edition();
    return false;
}

TEdition GLB_edition_in_edition_file()
{
    return GLB_edition_named_in_edition_file().value_or(fallback_edition());
}

// Does the same search and parsing as read_edition_code but leaves the stored edition and
// edition_file_folder untouched, so it can be called before identify_edition without side effects
// on either.
std::optional<TEdition> GLB_edition_named_in_edition_file()
{
    std::string path;
    if (!GLB_find_file(GLB_edition_file_name, path))
        return std::nullopt;
    const auto line = first_line(path);
    const auto code = line ? parse_code(*line) : std::nullopt;
    TEdition edition;
    if (!code || !edition_from_code(*code, edition))
        return std::nullopt;
    return edition;
}

// The fallback set up first covers a missing or unreadable code. For a code no row lists,
// edition_from_code writes the fallback itself, so its result need not be tested.
void identify_edition()
{
    TEdition edition = fallback_edition();
    if (const auto code = read_edition_code())
        edition_from_code(*code, edition);
    GLB_set_edition(edition);
}

const std::string& GLB_edition_file_folder()
{
    return edition_file_folder;
}

// The reference is to the stored object itself, so a later GLB_set_edition changes what a holder
// of it sees.
const TEdition& GLB_edition()
{
    return current_edition;
}

// Changes the edition and the message caption together, which keeps the caption in step with the
// title. The edition file's folder is not changed.
void GLB_set_edition(const TEdition& edition)
{
    current_edition = edition;
    GLB_set_message_caption(edition.title);
}

namespace
{
bool starts_with_tag(const std::string& text, std::size_t pos, const std::string& tag)
{
    if (pos + tag.size() > text.size())
        return false;
    // Only the text is upper-cased, so the tag must be passed in capitals; "<i>" then matches
    // "<I>". The cast is needed because toupper is undefined for negative char values.
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) != tag[i])
            return false;
    return true;
}

// Every tag begins with '<', which memchr finds far faster than a comparison at each byte.
std::size_t find_tag(const std::string& text, std::size_t from, const std::string& tag)
{
    for (std::size_t pos = text.find('<', from); pos != std::string::npos;
         pos = text.find('<', pos + 1))
        if (starts_with_tag(text, pos, tag))
            return pos;
    return std::string::npos;
}

// Replaces each <X>...</X> pair by the markup character; an opening tag without its closing
// tag gets the character added at the end of the text instead.
std::string convert_tag(std::string text, char letter, char markup)
{
    const std::string open = std::string("<") + letter + ">";
    const std::string close = std::string("</") + letter + ">";
    std::size_t pos = 0;
    // The opening and the closing tag become the same character, which therefore switches the
    // style on and off. "a<I>b</I>c" first turns into a, 11, b, "</I>", c; the closing tag is then
    // found at 3 and replaced, and the search goes on at 4.
    while ((pos = find_tag(text, pos, open)) != std::string::npos)
    {
        text.replace(pos, open.size(), 1, markup);
        const std::size_t end = find_tag(text, pos + 1, close);
        if (end == std::string::npos)
        {
            text += markup;
            break;
        }
        text.replace(end, close.size(), 1, markup);
        pos = end + 1;
    }
    return text;
}
} // namespace

std::string GLB_convert_tags(const std::string& text)
{
    // Most texts of a collection hold no tag at all.
    if (text.find('<') == std::string::npos)
        return text;
    // One pass per letter, so pairs of different letters may nest or even overlap without
    // disturbing each other.
    std::string result = convert_tag(text, 'I', 11);
    result = convert_tag(result, 'B', 12);
    return convert_tag(result, 'U', 13);
}

std::string GLB_remove_markup(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    // The range includes line feed (10) and carriage return (13), so line breaks are dropped along
    // with the markup.
    for (const char c : text)
        if (c < 10 || c > 17)
            result += c;
    return result;
}

std::string GLB_remove_country_suffixes(const std::string& name)
{
    std::string result = name;
    // Works anywhere in the name, not just at its end, and searches again from the start after
    // each removal: "Raven (USA), north" becomes "Raven, north".
    for (const std::string suffix : {" (USA)", " (Canada)"})
        for (auto pos = result.find(suffix); pos != std::string::npos; pos = result.find(suffix))
            result.erase(pos, suffix.size());
    return result;
}

void GLB_append_to_message(std::string& message, const std::string& text)
{
    if (!message.empty() && message.back() != '\n')
        message += '\n';
    message += text;
}

std::string GLB_default_folder(const std::string& sub_path)
{
    return documents_or_home() + "/My Quenlow Files/" + sub_path;
}

// True does not mean that the requested folder exists: folder may have been changed to another
// one, so callers must use its value after the call. The description is put into the question with
// a full stop added, so it should come without one.
bool GLB_make_sure_folder_exists(std::string& folder, const std::string& description)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    constexpr TTextSection texts{"QUESTION_CREATE_DIRECTORY"};
    const std::string question = texts.line(1) + path_as_text(folder) + texts.line(2) + " " +
                                 description + ". " + texts.line(3);
    const int answer = GLB_message(question, mb::yes_no_cancel);
    if (answer == mb::id_cancel)
        return false;
    if (answer == mb::id_yes)
    {
        std::filesystem::create_directories(folder, ec);
        // The folder itself is tested and not the result of create_directories, which is also
        // false when there was nothing left to create.
        if (std::filesystem::is_directory(folder, ec))
            return true;
    }
    folder = documents_or_home();
    return true;
}

} // namespace velmora
