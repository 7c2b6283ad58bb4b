#pragma once
// What the web engine needs before the application object is made.

namespace velmora
{

// For a program run by root (for which the engine's process sandbox cannot work), turns the
// sandbox off. Settings already in the environment are kept.
void WEB_prepare_engine();

} // namespace velmora
