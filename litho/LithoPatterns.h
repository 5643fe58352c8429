#pragma once

#include <memory>

class CLithoInstBlock;

// The ready-made patterns of the design window, centred on the origin, lengths in nm.

// Concentric regular polygons, one block per radius in one outer block: each a line with only a
// start point at the rotation's angle, then per repeat the sides' lines with only an end point,
// starting again at that angle. Null without memory.
std::unique_ptr<CLithoInstBlock> BuildLithoPolygons(int iSides, int iRadii, int iRepeats,
                                                    double lfFirstRadius, double lfLastRadius,
                                                    double lfRotationDegrees);
// Parallel stripes from y = -width/2 upwards, each drawn back and forth per repeat, the whole
// rotated about the origin, in one block. Null without memory.
std::unique_ptr<CLithoInstBlock> BuildLithoStripes(int iLines, int iRepeats, double lfLength, double lfWidth,
                                                   double lfRotationDegrees);
