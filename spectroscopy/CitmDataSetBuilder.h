#pragma once

#include <memory>
#include <vector>

#include "data/ImageCitm.h"
#include "files/SpectroscopyImagingBuilder.h"

// Fills a CITM data set from the binary CITM reader: the 44 current images as raw counts, then in
// nA, with their tip heights and the topography beside them.
class CCitmDataSetBuilder : public CSpectroscopyImagingBuilder
{
public:
    CCitmDataSetBuilder();

    // Only 44 current images are a CITM data set.
    bool SetSize(int rows, int columns, int nImages) override;
    void SetMeasure(const char* pKey, const CMeasure& value) override;
    void SetText(const char* pKey, const CString& text) override;
    void SetInteger(const char* pKey, int iValue) override;
    // The tip heights ("Z Values").
    void SetMeasureList(const char* pKey, const std::vector<double>& values, const CString& unit) override;
    void SetImageMaxMin(int iImage, int iMaximum, int iMinimum) override;
    void SetDataValue(int column, int row, int iImage, double lfValue, bool bForward) override;
    void ConvertRawToUnits() override;
    // A topography of another size than the data is refused with a log line.
    void SetTopographyImage(const CImageSTM& image) override;
    CGraph* ReleaseGraph() override;

private:
    std::unique_ptr<CImageCitm> m_pDataSet;
};
