#pragma once
// Slowed-down playing from the sound bars: the speed the user chose (kept in the settings), its
// texts and its keys. A play list and a show play at the speed chosen in their own window
// (normal unless the user chose otherwise there).

#include "platform/speed_stage.h"

#include <array>
#include <string>

namespace velmora
{

// The texts (section SOUND BAR SPEED): 1 the speed submenu, 2 normal speed, 3 to 5 the speeds
// 1/2, 1/4, 1/8 in it, 6 keep the pitch, 7 the loop's start, 8 its end, 9 ending the loop, 10
// beside the speed while a loop plays, 11 to 13 the speeds as a slowed bar shows them.
inline constexpr const char* SB_speed_text_section = "SOUND BAR SPEED";
inline constexpr int SB_speed_text_count = 13;
std::string SB_speed_text(int number); // from 1

// A speed as the settings and play-list files keep it: the divisor 1, 2, 4 or 8, and whether the
// pitch is kept (1) or drops as on tape (0). Any other value plays at normal speed on tape.
TPlaybackSpeed SB_speed_of(const std::string& divisor, const std::string& keep_pitch);

// The chosen speed (section GENERAL), kept as SB_speed_of reads it.
inline constexpr const char* SB_speed_key = "Sound bar speed";
inline constexpr const char* SB_keep_pitch_key = "Sound bar speed keeps pitch";
TPlaybackSpeed SB_chosen_speed();
void SB_choose_speed(const TPlaybackSpeed& speed);

// The divisors of the offered speeds, from normal down.
inline constexpr std::array<int, 4> SB_offered_divisors = {1, 2, 4, 8};
// The next slower or faster of the offered speeds (the same at either end).
int SB_slower_divisor(int divisor);
int SB_faster_divisor(int divisor);

// What a bar shows beside its times: the speed when it is not 1, and the loop sign while it
// loops; empty for neither.
std::string SB_speed_label(const TPlaybackSpeed& speed, bool looping);

} // namespace velmora
