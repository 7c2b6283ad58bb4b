#pragma once
// Loading the whole collection from the disc's tables at start-up, in the order in which the
// tables refer to each other. Every error is fatal (GLB_fatal_error); there is no partial
// collection.

#include <memory>

namespace velmora
{

class Tdata;

// Builds the collection from the tables found by the program's file search.
std::unique_ptr<Tdata> load_collection();
// The same steps into a collection made by the caller (tests give it their texts).
void load_collection_into(Tdata& data);

} // namespace velmora
