#pragma once

#include <vector>

#include "fuzz/FuzzTarget.h"

// Valid native files, for the seeds of every target that reads them.
std::vector<FuzzSeed_t> NativeImageSeeds();
std::vector<FuzzSeed_t> NativeCurveSeeds();
// Exported and hand-written ASCII matrix and XYZ files.
std::vector<FuzzSeed_t> NativeAsciiSeeds();
