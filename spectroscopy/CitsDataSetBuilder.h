#pragma once

#include <memory>
#include <vector>

#include "data/ImageCits.h"
#include "files/SpectroscopyImagingBuilder.h"

class CImageHeader;

// Fills a CITS map from the binary CITS readers: their header keys go to the sections the older
// CITS maps keep them in, so that the map converts them as they are read.
class CCitsDataSetBuilder : public CSpectroscopyImagingBuilder
{
public:
    CCitsDataSetBuilder();

    // The maker the readers are given: a CITS builder for file type 2, a CITM one for type 3; null
    // for the others, which the readers then refuse as not available.
    static std::unique_ptr<CSpectroscopyImagingBuilder> Make(int iFileType);
    // The section of a field the binary readers give, and the field stored there: a measure
    // without a unit (a gain) as a plain number.
    static const char* SectionOf(const char* pKey);
    static void StoreMeasure(CImageHeader* pHeader, const char* pKey, const CMeasure& value);

    bool SetSize(int rows, int columns, int nImages) override;
    void SetMeasure(const char* pKey, const CMeasure& value) override;
    void SetText(const char* pKey, const CString& text) override;
    void SetInteger(const char* pKey, int iValue) override;
    void SetMeasureList(const char* pKey, const std::vector<double>& values, const CString& unit) override;
    void SetImageMaxMin(int iImage, int iMaximum, int iMinimum) override;
    void SetDataValue(int column, int row, int iImage, double lfValue, bool bForward) override;
    // A line outside the grid or longer than its rows is not stored.
    void SetDataLine(int row, int iImage, std::span<const std::int16_t> values) override;
    void ConvertRawToUnits() override;
    void SetTopographyImage(const CImageSTM& image) override;
    CGraph* ReleaseGraph() override;

private:
    std::unique_ptr<CImageCits> m_pDataSet;
    // The grid SetSize made; nothing until then.
    int m_iRows = 0;
    int m_iColumns = 0;
    int m_nImages = 0;
};
