#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CGraph;
class CImageSTM;

// A CITS or CITM data set as the binary readers fill it: a grid of rows x columns points, each
// holding one value per ramp image (a bias of a CITS file, a tip height of a CITM file), and the
// topography beside it. The spectroscopy imaging registers the maker of its data sets; until it
// does, the rows of these files refuse them as an import that is not available.
class CSpectroscopyImagingBuilder
{
public:
    virtual ~CSpectroscopyImagingBuilder() = default;

    // Sizes the data set and its ramp images and creates its topography image; false when it
    // cannot be allocated.
    virtual bool SetSize(int rows, int columns, int nImages) = 0;

    // The header values, by their keys.
    virtual void SetMeasure(const char* pKey, const CMeasure& value) = 0;
    virtual void SetText(const char* pKey, const CString& text) = 0;
    virtual void SetInteger(const char* pKey, int iValue) = 0;
    // One value per ramp image ("Current images bias list", "Z Values").
    virtual void SetMeasureList(const char* pKey, const std::vector<double>& values, const CString& unit) = 0;
    // The raw extremes the instrument recorded for ramp image iImage.
    virtual void SetImageMaxMin(int iImage, int iMaximum, int iMinimum) = 0;

    // The raw value of one point of one ramp image, then all of them in physical units.
    virtual void SetDataValue(int column, int row, int iImage, double lfValue, bool bForward) = 0;
    // The raw values of one row of one ramp image, column 0 first, as the files store them.
    virtual void SetDataLine(int row, int iImage, std::span<const std::int16_t> values)
    {
        for (std::size_t column = 0; column < values.size(); ++column)
            SetDataValue(static_cast<int>(column), row, iImage, values[column], true);
    }
    virtual void ConvertRawToUnits() = 0;

    // A copy of the image becomes the topography.
    virtual void SetTopographyImage(const CImageSTM& image) = 0;

    // The finished data set, owned by the caller from now on.
    virtual CGraph* ReleaseGraph() = 0;
};

// A new builder of a CITS (file type 2) or CITM (file type 3) data set, or null when the data
// set cannot be made.
using SpectroscopyImagingBuilderMaker_t = std::unique_ptr<CSpectroscopyImagingBuilder> (*)(int iFileType);

// Null while no spectroscopy imaging is registered.
SpectroscopyImagingBuilderMaker_t GetSpectroscopyImagingBuilderMaker();
void SetSpectroscopyImagingBuilderMaker(SpectroscopyImagingBuilderMaker_t pMaker);
