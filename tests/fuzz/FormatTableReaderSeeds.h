#pragma once

#include <vector>

#include "fuzz/FuzzTarget.h"

// Small whole files of the format table's own readers of other makers' files, a seed per row.
std::vector<FuzzSeed_t> FormatTableReaderSeeds();
