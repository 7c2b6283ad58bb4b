/*
 * Reads texts that carry control characters for style and turns them into positioned runs,
 * measured widths or wrapped lines, without painting. A text is split at line breaks, then each
 * line at its style marks; the characters between two marks form one run in one font and colour.
 * Style changes carry over from line to line, in layout and wrapping alike. Measuring adds up the
 * same advances and italic overhangs as the layout does. Underlined runs are also listed as links,
 * which a pointer position can be tested against.
 */
#include "core/gui/marked_up_text.h"

#include "platform/gui/qt_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

namespace velmora
{

namespace
{

const QColor black(0, 0, 0);

// The font, colour and link state while a text is read from left to right.
struct TMarkupState
{
    QFont font;
    QColor colour;
    bool underline = false;
    int link_index = -1; // of the link being read, or of the last one

    // Applies a markup character; marks take no room.
    void apply(char mark)
    {
        switch (mark)
        {
        case markup::italic:
            font.setItalic(!font.italic());
            break;
        case markup::bold:
            font.setBold(!font.bold());
            break;
        case markup::underline:
            underline = !underline;
            // Counted when a link opens, so the runs of one link share a number and two links side
            // by side differ.
            if (underline)
                ++link_index;
            break;
        case markup::smaller:
            resize(-1);
            break;
        case markup::larger:
            resize(1);
            break;
        case markup::red:
            // A colour other than black goes back to black, so a red mark inside green text ends
            // the green and does not turn it red.
            colour = colour == black ? GLB_markup_red() : black;
            break;
        case markup::green:
            colour = colour == black ? GLB_markup_green() : black;
            break;
        default:
            break;
        }
    }

    void resize(int pixels)
    {
        // A font set in points reports a pixel size of -1; QFontInfo then gives the size really
        // used.
        const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        font.setPixelSize(std::max(1, size + pixels));
    }
};

// An italic run's last letter leans past its advance; the next run starts after it, and by no
// more, so the space after italics looks like any other.
int italic_overhang(const QFont& font, const QFontMetrics& metrics, const QString& run)
{
    if (!font.italic() || run.isEmpty())
        return 0;
    // A right bearing of -2 means the last letter reaches 2 pixels past its advance, so 2 is
    // added; a positive bearing adds nothing.
    return std::max(0, -metrics.rightBearing(run.back()));
}

int baseline_for(TVerticalAlignment alignment, int y, int ascent, int descent)
{
    switch (alignment)
    {
    case TVerticalAlignment::top:
        // Uses the run's own ascent, so runs of different sizes share a top edge: y 100 and ascent
        // 12 put the baseline at 112.
        return y + ascent;
    case TVerticalAlignment::bottom:
        return y - descent;
    case TVerticalAlignment::baseline:
        break;
    }
    return y;
}

// Lays out lines one after the other; keeps the markup state between lines and calls.
class TLayoutBuilder
{
  public:
    TLayoutBuilder(const QFont& font, const QColor& colour, TVerticalAlignment alignment)
        : state_{font, colour}, alignment_(alignment)
    {
    }

    // One line without line breaks, from x on the given y; returns the x after it.
    int add_line(const std::string& line, int x, int y)
    {
        std::string run;
        for (const char c : line)
        {
            if (!markup::is_run_mark(c))
            {
                run += c;
                continue;
            }
            // The run is closed before the mark takes effect, because its letters still belong to
            // the old style.
            x = add_run(run, x, y);
            run.clear();
            state_.apply(c);
        }
        return add_run(run, x, y);
    }

    TTextLayout& layout() { return layout_; }

  private:
    int add_run(const std::string& text, int x, int y)
    {
        if (text.empty())
            return x;
        const QFontMetrics metrics(state_.font);
        TTextRun run;
        run.text = to_qstring(text);
        run.font = state_.font;
        run.colour = state_.colour;
        run.underlined = state_.underline;
        run.x = x;
        run.width = metrics.horizontalAdvance(run.text);
        run.ascent = metrics.ascent();
        run.descent = metrics.descent();
        run.baseline = baseline_for(alignment_, y, run.ascent, run.descent);
        if (run.underlined)
            layout_.links.push_back({run.x, run.x + run.width, run.baseline - run.ascent,
                                     run.baseline + 1, text, state_.link_index});
        layout_.runs.push_back(run);
        return x + run.width + italic_overhang(state_.font, metrics, run.text);
    }

    TMarkupState state_;
    TVerticalAlignment alignment_;
    TTextLayout layout_;
};

std::vector<std::string> split(const std::string& text, char separator)
{
    // Starts with one part, so the result is never empty and callers may take front(). Empty parts
    // stay: "a", two spaces and "b" give three parts, which keeps double spaces through a wrap.
    std::vector<std::string> parts(1);
    for (const char c : text)
    {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Every run of a link carries the whole link's words.
void join_link_texts(std::vector<TLinkRun>& links)
{
    for (std::size_t first = 0; first < links.size();)
    {
        // Runs of one link are neighbours because the index only grows. A link with a bold word in
        // its middle comes as three runs, each of which then gets the full words.
        std::size_t last = first;
        std::string words;
        for (; last < links.size() && links[last].link_index == links[first].link_index; ++last)
            words += links[last].text;
        for (std::size_t i = first; i < last; ++i)
            links[i].text = words;
        first = last;
    }
}

// Measures a line as it grows, word by word, without laying it out: the runs closed so far are
// summed, only the open run is measured again.
class TLineMeasure
{
  public:
    explicit TLineMeasure(const TMarkupState& start) : state_(start), metrics_(start.font) {}

    // Takes the text, up to the measured limit of the line.
    void append(const std::string& text)
    {
        for (const char c : text)
        {
            // Marks count towards the limit too, and the count runs on over repeated calls, so a
            // line at its limit stops growing for good.
            if (length_++ >= GLB_measured_line_limit)
                return;
            if (!markup::is_run_mark(c))
            {
                open_run_ += c;
                continue;
            }
            // The open run must be added with the old font's metrics, before the mark can change
            // the font.
            closed_width_ += open_run_width();
            open_run_.clear();
            state_.apply(c);
            metrics_ = QFontMetrics(state_.font);
        }
    }

    int width() const { return closed_width_ + open_run_width(); }
    const TMarkupState& state() const { return state_; }

  private:
    int open_run_width() const
    {
        if (open_run_.empty())
            return 0;
        const QString run = to_qstring(open_run_);
        return metrics_.horizontalAdvance(run) + italic_overhang(state_.font, metrics_, run);
    }

    TMarkupState state_;
    QFontMetrics metrics_;
    std::string open_run_;
    int closed_width_ = 0;
    int length_ = 0;
};

} // namespace

QColor GLB_link_colour()
{
    return QColor(0, 255, 0);
}

QColor GLB_highlight_colour()
{
    return QColor(0, 255, 255);
}

QColor GLB_markup_red()
{
    return QColor(255, 0, 0);
}

QColor GLB_markup_green()
{
    return QColor(0, 170, 0);
}

TTextLayout layout_marked_up_text(const std::string& text, QPoint position, int line_height,
                                  const QFont& font, const QColor& colour,
                                  TVerticalAlignment alignment)
{
    const std::vector<std::string> lines = split(text, markup::line_break);
    TLayoutBuilder builder(font, colour, alignment);
    const int line_count = static_cast<int>(lines.size());
    int y = position.y() - (line_count - 1) * line_height;
    int x = position.x();
    int widest = 0;
    for (int i = 0; i < line_count; ++i)
    {
        if (i > 0)
        {
            x = position.x();
            y += line_height;
        }
        // Cut before the marks are read, so marks use up part of the limit.
        x = builder.add_line(lines[i].substr(0, GLB_drawn_line_limit), x, y);
        widest = std::max(widest, x - position.x());
    }
    TTextLayout& layout = builder.layout();
    layout.line_count = line_count;
    layout.end = QPoint(x, position.y());
    layout.widest_line = widest;
    // Must wait until the last line is laid out, because a link can run across a line break.
    join_link_texts(layout.links);
    return std::move(layout);
}

int marked_up_line_width(const std::string& line, const QFont& font)
{
    TLineMeasure measure(TMarkupState{font, black});
    measure.append(line);
    return measure.width();
}

TWrappedText wrap_marked_up_text(const std::string& text, int width, const QFont& font)
{
    TWrappedText result;
    result.line_count = 0;
    TMarkupState state{font, black};
    auto finish_line = [&](const TLineMeasure& line)
    {
        result.widest_line = std::max(result.widest_line, line.width());
        state = line.state();
        ++result.line_count;
    };
    bool first_paragraph = true;
    for (const std::string& paragraph : split(text, markup::line_break))
    {
        if (!first_paragraph)
            result.text += markup::line_break;
        first_paragraph = false;
        const std::vector<std::string> words = split(paragraph, ' ');
        TLineMeasure line(state);
        // The first word is taken without a width test, so a word wider than the width still gets
        // a line.
        line.append(words.front());
        result.text += words.front();
        for (std::size_t i = 1; i < words.size(); ++i)
        {
            const std::string spaced_word = ' ' + words[i];
            // The word is tried on a copy. If it does not fit, its marks must not stay in the
            // line's state, since the same word is read again at the start of the next line; a
            // bold mark applied twice would cancel itself.
            TLineMeasure longer = line;
            longer.append(spaced_word);
            // At width 100 a line of 95 pixels is kept and one of 96 is not.
            if (width - longer.width() > GLB_wrap_margin)
            {
                line = std::move(longer);
                result.text += spaced_word;
                continue;
            }
            finish_line(line);
            result.text += markup::line_break + words[i];
            line = TLineMeasure(state);
            line.append(words[i]);
        }
        finish_line(line);
    }
    result.line_count = std::max(1, result.line_count);
    return result;
}

TLinkHit find_link(const std::vector<TLinkRun>& links, int x, int y, int font_height, int limit)
{
    // With font_height 15 an underline at 50 reacts to y 35 to 50, unless limit cuts the reach
    // shorter.
    const int lowest = std::min(y + font_height, limit);
    TLinkHit hit;
    for (const TLinkRun& link : links)
    {
        if (x < link.left || x >= link.right || link.underline_y < y || link.underline_y > lowest)
            continue;
        // The nearest underline wins, and at equal height the first in the list. The hit points
        // into links, so it holds only while that vector lives unchanged.
        if (!hit.found || link.underline_y < hit.y)
            hit = {true, link.underline_y, &link};
    }
    return hit;
}

} // namespace velmora
