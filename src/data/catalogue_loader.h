#pragma once
// Loading the media catalogue of the disc: the audio CDs of the set, the recordings, which
// species are heard in which recording, and the photographs. Each step reads one table with the
// collection's data-file reader and links its records into the collection; every error in the
// tables ends the program with its message (only an unknown subspecies name is reported and
// loading goes on). The steps run after people, families, species and localities are loaded,
// in the order big pictures, audio CDs, audio-CD settings, recordings, recording items.

#include <memory>
#include <string>
#include <string_view>

namespace velmora
{

class Tdata;
struct Tspecies;
struct Trecord_ssp_data;

inline constexpr const char* GLB_big_pictures_file_name = "big_pict.txt";
inline constexpr const char* GLB_audio_cds_file_name = "othermedia.txt";
inline constexpr const char* GLB_recordings_file_name = "cutparts.txt";
inline constexpr const char* GLB_recording_items_file_name = "cupaitem.txt";

// Settings of the audio CDs, written by the collection when the program ends.
inline constexpr const char* GLB_audio_cds_section = "AUDIO CDS";
inline constexpr const char* GLB_cds_on_hard_disk_key = "CDs on Hard Disk";
inline constexpr const char* GLB_short_name_key_prefix = "Part of short name CD ";
inline constexpr const char* GLB_hard_disk_directory_key_prefix = "Directory on hard disk CD ";

// big_pict.txt: the photographs of the species. A missing file means no pictures; one that is
// there but damaged is fatal.
void load_big_pictures(Tdata& data);
// othermedia.txt: the audio CDs of the set.
void load_audio_cds(Tdata& data);
// Section AUDIO CDS of the settings file: which CDs were copied to the hard disk, and where.
void load_audio_cd_settings(Tdata& data);
// cutparts.txt: the recordings, sound files or stretches of audio-CD tracks.
void load_recordings(Tdata& data);
// cupaitem.txt: the recording items, one section per species with recordings.
void load_recording_items(Tdata& data);

// A subspecies statement of a recording item or picture: none for an empty field; a name that
// matches none of the species' subspecies is reported (not fatal) and the statement names none.
std::unique_ptr<Trecord_ssp_data> read_subspecies_statement(std::string_view field,
                                                            const Tspecies& species);

} // namespace velmora
