#pragma once

#include <vector>

#include "fuzz/FuzzTarget.h"

// Valid native files, for the seeds of every target that reads them.
std::vector<FuzzSeed_t> NativeImageSeeds();
std::vector<FuzzSeed_t> NativeCurveSeeds();
// Exported and hand-written ASCII matrix and XYZ files.
std::vector<FuzzSeed_t> NativeAsciiSeeds();
// Movies of double and 16-bit frames, one from before the size line, one with a frame's offset;
// spectroscopy-imaging maps as the program saves them and with "short" values.
std::vector<FuzzSeed_t> NativeMovieAndMapSeeds();
// Lithography-curves files: one as the program saves it, curve blocks of the older header with and
// without their closing line, and damaged ones.
std::vector<FuzzSeed_t> NativeLithoCurvesSeeds();
