#pragma once

#include <memory>

class CIsoSurfaceBuilder;

// A volume data set that holds its grid and atom table as the 3D view would, so that the grid
// and atom readers run to the end and their sizes meet the allocation watch.
std::unique_ptr<CIsoSurfaceBuilder> MakeFuzzIsoSurface();
