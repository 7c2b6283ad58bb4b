#pragma once
// The species' names as a voice speaks them, one sound file per species and language below the
// collection's "voices" folder. Shows play a name to its end before they go on.

#include "data/records.h"

#include <string>

namespace velmora
{

class TMediaDevices;
class TShowClock;

// The species' spoken-name file as it is on the disc; empty when there is none (never asks for
// the collection's folder: a show goes on without the name).
std::string SPN_spoken_name_file(const Tspecies& species);

// Plays the file through the sound output and returns when it has been played (or when it
// cannot be: false). A file that plays longer than it says it lasts is stopped two seconds
// after its end, so a stuck output cannot hold the program.
bool SPN_play_to_end(const std::string& file, TShowClock& clock, TMediaDevices* devices = nullptr);

} // namespace velmora
