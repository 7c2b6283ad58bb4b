/*
 * Runs ffprobe on a file and turns its JSON output into a tree that tests can query by key. A
 * recursive reader walks the text with one shared position: the value step looks at the next
 * character and hands over to the object, array or string step, and these call back for nested
 * values. A failure at any depth makes the whole read fail. Tests then look up strings by path in
 * the tree, and compare them with Latin-1 tag text converted to UTF-8.
 */
#pragma once
// ffprobe's JSON report on a file, read into a small tree, beside the byte readers of
// id3_test_reader.h.

#include "platform/os.h"
#include "sound/id3_test_reader.h"
#include "support/test_support.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test
{

// --- ffprobe's JSON report

struct JsonMember;

struct Json
{
    enum class Kind
    {
        null,
        boolean,
        number,
        string,
        array,
        object
    };
    Kind kind = Kind::null;
    std::string text; // string contents (UTF-8), or the number / literal as written
    std::vector<Json> items;
    // An object's members in their order. A named struct defined below rather than a
    // std::pair<std::string, Json>: the pair's traits would need Json complete here.
    std::vector<JsonMember> members;

    // The first member of that name wins if a key is repeated. The pointer leads into this tree,
    // so it is good only while the tree lives unchanged.
    const Json* find(const std::string& key) const;
    // The string member at the path, or nullopt.
    std::optional<std::string> string_at(std::initializer_list<std::string> path) const;
};

// Holds a Json by value, so it has to follow the complete Json; the bodies that look into members
// come after it for the same reason.
struct JsonMember
{
    std::string name;
    Json value;
};

inline const Json* Json::find(const std::string& key) const
{
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    // Anything but an object has no members and ends here too, so callers need not check the kind
    // first.
    return nullptr;
}

// Goes down one key at a time, for instance {"format", "tags", "title"}. A number counts as a
// string and comes back as written; a missing key, boolean, null, array or object gives nullopt.
inline std::optional<std::string> Json::string_at(std::initializer_list<std::string> path) const
{
    const Json* at = this;
    for (const std::string& key : path)
        if (!(at = at->find(key)))
            return std::nullopt;
    if (at->kind != Kind::string && at->kind != Kind::number)
        return std::nullopt;
    return at->text;
}

class JsonReader
{
  public:
    explicit JsonReader(std::string text) : text_(std::move(text)) {}

    std::optional<Json> read()
    {
        Json value;
        if (!value_(value))
            return std::nullopt;
        // The value must be all there is: trailing blanks are passed over, and anything after them
        // makes the read fail.
        blanks();
        return at_ == text_.size() ? std::optional<Json>(value) : std::nullopt;
    }

  private:
    void blanks()
    {
        while (at_ < text_.size() && std::string(" \t\r\n").find(text_[at_]) != std::string::npos)
            ++at_;
    }
    bool take(char c)
    {
        // Blanks are skipped even when the character does not match, which does no harm since they
        // mean nothing between tokens.
        blanks();
        if (at_ < text_.size() && text_[at_] == c)
            return ++at_, true;
        return false;
    }
    // Decides by the first character without consuming it; object_, array_ and string_ step over
    // their own opening character.
    bool value_(Json& value)
    {
        blanks();
        if (at_ >= text_.size())
            return false;
        const char c = text_[at_];
        if (c == '{')
            return object_(value);
        if (c == '[')
            return array_(value);
        if (c == '"')
            return value.kind = Json::Kind::string, string_(value.text);
        // A bare literal runs up to a delimiter: "12.5," gives "12.5". What is not true, false or
        // null is filed as a number, unchecked.
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               std::string(",}] \t\r\n").find(text_[at_]) == std::string::npos)
            ++at_;
        value.text = text_.substr(start, at_ - start);
        if (value.text == "true" || value.text == "false")
            value.kind = Json::Kind::boolean;
        else if (value.text == "null")
            value.kind = Json::Kind::null;
        else
            value.kind = Json::Kind::number;
        // Empty when a delimiter stands where a value is due, so "[1,]" is refused.
        return !value.text.empty();
    }
    bool object_(Json& value)
    {
        value.kind = Json::Kind::object;
        ++at_;
        if (take('}'))
            return true;
        do
        {
            std::string name;
            // string_ expects the quote right at the position and skips no blanks itself.
            blanks();
            Json member;
            if (!string_(name) || !take(':') || !value_(member))
                return false;
            value.members.push_back(JsonMember{std::move(name), std::move(member)});
        } while (take(','));
        return take('}');
    }
    bool array_(Json& value)
    {
        value.kind = Json::Kind::array;
        ++at_;
        if (take(']'))
            return true;
        do
        {
            Json item;
            if (!value_(item))
                return false;
            value.items.push_back(std::move(item));
        } while (take(','));
        return take(']');
    }
    // Appends the decoded text to out and leaves the position just after the closing quote; text
    // that ends before that quote is a failure.
    bool string_(std::string& out)
    {
        if (at_ >= text_.size() || text_[at_] != '"')
            return false;
        for (++at_; at_ < text_.size(); ++at_)
        {
            const char c = text_[at_];
            if (c == '"')
                return ++at_, true;
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (++at_ >= text_.size())
                return false;
            const char e = text_[at_];
            // The two strings run in parallel: 'n' is at index 5 of the first, and the line feed
            // is at index 5 of the second.
            const std::string simple = "\"\\/bfnrt";
            const std::string meaning = "\"\\/\b\f\n\r\t";
            if (const auto k = simple.find(e); k != std::string::npos)
                out += meaning[k];
            else if (e == 'u' && at_ + 4 < text_.size())
            {
                const unsigned code =
                    static_cast<unsigned>(std::stoul(text_.substr(at_ + 1, 4), nullptr, 16));
                // Stops on the last hex digit; the loop's own step then moves past it.
                at_ += 4;
                if (code < 0x80)
                    out += static_cast<char>(code);
                else if (code < 0x800)
                {
                    out += static_cast<char>(0xC0 | code >> 6);
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                else
                {
                    out += static_cast<char>(0xE0 | code >> 12);
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
            }
            else
                return false;
        }
        return false;
    }

    std::string text_;
    std::size_t at_ = 0;
};

// ffprobe's report on a file (format with tags, streams, frames counted by decoding); nullopt
// when ffprobe cannot be started, which the caller turns into a skip.
inline std::optional<Json> ffprobe_report(const std::string& file, const TempDir& dir)
{
    const std::string report = dir.file("ffprobe.json");
    const os::TStartResult result =
        os::start_program("ffprobe",
                          {"-v", "error", "-count_frames", "-show_format", "-show_streams", "-of",
                           "json", "-o", report, file},
                          true);
    if (!result.started)
        return std::nullopt;
    // A started ffprobe that fails, like a report that cannot be parsed, gives a null value
    // instead of nullopt, so lookups find nothing and the test fails rather than skips.
    if (result.exit_code != 0)
        return Json{};
    return JsonReader(read_file(report)).read().value_or(Json{});
}

// Windows-1252 text as ffprobe reports it: ID3 encoding 0 read as ISO-8859-1, given in UTF-8.
inline std::string latin1_to_utf8(const std::string& text)
{
    std::string utf8;
    for (const char c : text)
    {
        // Plain char may be signed, and the shift below needs the value 0 to 255: E9 becomes C3
        // A9, and 80 becomes C2 80.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80)
            utf8 += c;
        else
        {
            utf8 += static_cast<char>(0xC0 | u >> 6);
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

} // namespace velmora::test
