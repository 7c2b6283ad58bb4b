#pragma once
// The eleven bitmaps of the species list's icons: fold plus and minus (large for regions,
// families and species, little for a recording's details), the invisible stand-in of a species
// with nothing to unfold, the indicators of pictures and recordings, and the little map. They
// are drawn by the program itself, for the screen's device pixel ratio, and combined with the
// background (white parts do not show).

#include <QImage>
#include <QPoint>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace velmora
{

inline constexpr int SHST_list_bitmap_count = 11;

// The program's bitmap of a resource name, drawn for the device pixel ratio; none when the
// program has no bitmap of that name.
std::optional<QImage> SHST_list_bitmap_resource(const std::string& name, double ratio = 1.0);

class TListBitmaps
{
  public:
    using TResourceLookup = std::function<std::optional<QImage>(const std::string& name)>;

    // Loads the bitmaps by their resource names; the first one missing ends the program with
    // "Bitmap " + name + " resource missing".
    explicit TListBitmaps(const TResourceLookup& lookup = [](const std::string& name)
                          { return SHST_list_bitmap_resource(name); });

    // number 1..11; its size in pixels is the size the list lays out.
    const QImage& bitmap(int number) const;
    // The same bitmap drawn for a screen of the device pixel ratio (drawn at first use).
    const QImage& bitmap(int number, double ratio) const;
    // That bitmap with its pixels inverted, light on black, for dark backgrounds (made at first
    // use).
    const QImage& inverted_bitmap(int number, double ratio) const;
    // Where the bitmap stands against the drawing position.
    static QPoint offset(int number);

  private:
    std::array<QImage, SHST_list_bitmap_count> bitmaps_;
    std::array<std::string, SHST_list_bitmap_count> names_;
    mutable std::map<double, std::array<QImage, SHST_list_bitmap_count>> drawn_for_ratio_;
    mutable std::map<double, std::array<QImage, SHST_list_bitmap_count>> inverted_for_ratio_;
};

// The program's one set, loaded at first use (the start-up loads it early so that a missing
// bitmap ends the program before any window opens).
const TListBitmaps& GLB_list_bitmaps();

} // namespace velmora
