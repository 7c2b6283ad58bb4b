#pragma once
// The menus whose items come from the text file, as groups of lines that share one menu (or
// one menu bar): their items need different Alt letters in every language's file.

#include <vector>

namespace velmora::test
{

struct MenuGroup
{
    const char* section;
    std::vector<int> lines;
};

inline const std::vector<MenuGroup>& menu_groups()
{
    static const std::vector<MenuGroup> groups = {
        {"MENUS", {1, 10, 13, 15, 18}},       // main window's menu bar
        {"MENUS", {2, 3, 4, 5, 6, 7, 8}},     // File
        {"MENUS", {11, 12}},                  // Search
        {"MENUS", {14}},                      // View
        {"MENUS", {16, 17}},                  // Options
        {"MENUS", {19, 20, 21, 22}},          // Help
        {"PLAY_LISTS", {3, 8, 11}},           // play list window's menu bar
        {"PLAY_LISTS", {4, 5, 6, 7}},         // its File menu
        {"PLAY_LISTS", {9, 10}},              // its Extra menu
        {"QL_SHOW_LISTS", {2}},               // "What was that?" window's menu bar
        {"QL_SHOW_LISTS", {3}},               // its Edit menu
        {"SOUNDBARS", {2, 3, 4, 5}},          // a sound bar's menu
        {"SOUND BAR SPEED", {1, 7, 8, 9}},    // its speed and loop items
        {"SOUND BAR SPEED", {2, 3, 4, 5, 6}}, // its speed submenu
    };
    return groups;
}

} // namespace velmora::test
