#pragma once

#include <memory>

class CSpectroscopyImagingBuilder;

// A CITS or CITM data set that holds its values as the spectroscopy imaging would, so that the
// grid readers run to the end, their sizes meet the allocation watch and a value stored outside
// the grid stops the run.
std::unique_ptr<CSpectroscopyImagingBuilder> MakeFuzzDataSet(int);
