#include "data/load_collection.h"

#include "core/edition.h"
#include "data/catalogue_loader.h"
#include "data/collection.h"
#include "data/taxonomy_loader.h"

namespace velmora
{

std::unique_ptr<Tdata> load_collection()
{
    auto data = std::make_unique<Tdata>();
    load_collection_into(*data);
    return data;
}

void load_collection_into(Tdata& data)
{
    // Each table refers only to tables loaded before it.
    load_maps(data);
    load_people(data);
    load_families(data);
    load_species(data);
    load_localities(data);
    load_big_pictures(data);
    load_audio_cds(data);
    load_audio_cd_settings(data);
    load_recordings(data);
    load_recording_items(data);
    // The alternative orders chain the recordings' items, so they come last.
    if (GLB_edition().order_offered[3])
        load_systematic_orders(data);
    data.release_reader();
}

} // namespace velmora
