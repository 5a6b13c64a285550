#pragma once
// The whole catalog as JSON, streamed: levels and chains are read through the lazy
// loader as the dump reaches them and chains that were not in memory before are
// unloaded again, so a catalog of millions of files dumps in little memory.
#include <functional>

#include "model/Model.h"

// `sink` receives the JSON text in pieces.
void DumpCatalogJson(DBNode* catalogNode, const std::function<void(const char*, size_t)>& sink);
