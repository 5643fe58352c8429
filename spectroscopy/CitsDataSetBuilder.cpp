#include "spectroscopy/CitsDataSetBuilder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "spectroscopy/CitmDataSetBuilder.h"

namespace
{
struct KeySection_t
{
    const char* pKey;
    const char* pSection;
};

// Where an older CITS map keeps each field the binary readers give.
constexpr std::array KEY_SECTIONS = {
    KeySection_t{"Z Gain", CZoltImage::SECTION_CONTROL},
    KeySection_t{CImageCits::KEY_CURRENT_AMPLITUDE, CZoltImage::SECTION_GENERAL_INFO},
    KeySection_t{"Z Amplitude", CZoltImage::SECTION_GENERAL_INFO},
    KeySection_t{CImageCits::KEY_POINTS_PER_IV, CZoltImage::SECTION_GENERAL_INFO},
    KeySection_t{"X Amplitude", CZoltImage::SECTION_CONTROL},
    KeySection_t{"Y Amplitude", CZoltImage::SECTION_CONTROL},
    KeySection_t{"Topography Bias", CZoltImage::SECTION_CONTROL},
    KeySection_t{"X-Frequency", CZoltImage::SECTION_CONTROL},
    KeySection_t{"Signal Gain", CZoltImage::SECTION_CONTROL},
    KeySection_t{"Set Point", CZoltImage::SECTION_CONTROL},
    KeySection_t{"X Calibration", CZoltImage::SECTION_HEAD_SETTINGS},
    KeySection_t{"Z Calibration", CZoltImage::SECTION_HEAD_SETTINGS},
    KeySection_t{"Preamp Gain", CZoltImage::SECTION_HEAD_SETTINGS},
    KeySection_t{"Version", CZoltImage::SECTION_MISCELLANEOUS},
    KeySection_t{"Comments", CZoltImage::SECTION_MISCELLANEOUS},
};

} // namespace

const char* CCitsDataSetBuilder::SectionOf(const char* pKey)
{
    const auto found =
        std::find_if(std::begin(KEY_SECTIONS), std::end(KEY_SECTIONS),
                     [pKey](const KeySection_t& row) { return std::strcmp(row.pKey, pKey) == 0; });
    return found != std::end(KEY_SECTIONS) ? found->pSection : CZoltImage::SECTION_GENERAL_INFO;
}

void CCitsDataSetBuilder::StoreMeasure(CImageHeader* pHeader, const char* pKey, const CMeasure& value)
{
    if (value.GetUnit().IsEmpty())
        pHeader->SetNumber(SectionOf(pKey), pKey, value.GetValue(""));
    else
        pHeader->SetMeasure(SectionOf(pKey), pKey, value);
}

CCitsDataSetBuilder::CCitsDataSetBuilder() : m_pDataSet(std::make_unique<CImageCits>())
{
    m_pDataSet->SetScanningMode(CImageSpectroscopyImaging::SCANNING_MODE_CITS);
    m_pDataSet->SetCitsOrCitm(true);
}

std::unique_ptr<CSpectroscopyImagingBuilder> CCitsDataSetBuilder::Make(int iFileType)
{
    if (iFileType == GRAPH_FILE_TYPE_CIM)
        return std::make_unique<CCitmDataSetBuilder>();
    if (iFileType != GRAPH_FILE_TYPE_CITS)
        return nullptr;
    return std::make_unique<CCitsDataSetBuilder>();
}

bool CCitsDataSetBuilder::SetSize(int rows, int columns, int nImages)
{
    m_pDataSet->SetSize(rows, columns);
    if (m_pDataSet->GetNumberOfPointsPerRamp() != nImages && !m_pDataSet->SetNumberOfPointsPerRamp(nImages))
        return false;
    m_pDataSet->ResizeDataMatrices();
    m_pDataSet->AllocateBitmaps();
    // Images that could not all be allocated leave the last image's last row missing.
    if (m_pDataSet->GetNumberOfRows() != rows || m_pDataSet->GetNumberOfColumns() != columns ||
        m_pDataSet->GetNumberOfPointsPerRamp() != nImages || !m_pDataSet->DataRow(nImages - 1, rows - 1))
    {
        LogMessage("[CCitsDataSetBuilder::SetSize] No memory for %d images of %d x %d", nImages, rows,
                   columns);
        return false;
    }
    m_iRows = rows;
    m_iColumns = columns;
    m_nImages = nImages;
    return true;
}

void CCitsDataSetBuilder::SetMeasure(const char* pKey, const CMeasure& value)
{
    StoreMeasure(m_pDataSet->GetHeader(), pKey, value);
}

void CCitsDataSetBuilder::SetText(const char* pKey, const CString& text)
{
    m_pDataSet->GetHeader()->SetString(SectionOf(pKey), pKey, text);
}

void CCitsDataSetBuilder::SetInteger(const char* pKey, int iValue)
{
    m_pDataSet->GetHeader()->SetInt(SectionOf(pKey), pKey, iValue);
}

void CCitsDataSetBuilder::SetMeasureList(const char* pKey, const std::vector<double>& values,
                                         const CString& unit)
{
    CImageHeader* pHeader = m_pDataSet->GetHeader();
    CString key;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        key.Format("Image %03d", static_cast<int>(i));
        pHeader->SetMeasure(pKey, key, CMeasure(values[i], unit));
    }
}

void CCitsDataSetBuilder::SetImageMaxMin(int iImage, int iMaximum, int iMinimum)
{
    m_pDataSet->SetImageMaxMin(iImage, iMaximum, iMinimum);
}

void CCitsDataSetBuilder::SetDataValue(int column, int row, int iImage, double lfValue, bool)
{
    m_pDataSet->SetDataValue(column, row, iImage, lfValue, true);
}

void CCitsDataSetBuilder::SetDataLine(int row, int iImage, std::span<const std::int16_t> values)
{
    // The sizes are the builder's own: the map's come from its header, read key by key.
    if (row < 0 || row >= m_iRows || iImage < 0 || iImage >= m_nImages ||
        values.size() > static_cast<std::size_t>(m_iColumns))
        return;
    if (double* pRow = m_pDataSet->DataRow(iImage, row))
        std::copy(values.begin(), values.end(), pRow);
}

void CCitsDataSetBuilder::ConvertRawToUnits()
{
    m_pDataSet->ConvertRawToUnits();
}

void CCitsDataSetBuilder::SetTopographyImage(const CImageSTM& image)
{
    // The map's grid is the data's: a topography of another size would leave the ramp images
    // addressed beyond their ends.
    if (image.GetRows() != m_pDataSet->GetNumberOfRows() ||
        image.GetColumns() != m_pDataSet->GetNumberOfColumns())
    {
        LogMessage(
            "[CCitsDataSetBuilder::SetTopographyImage] A topography of %d x %d does not fit a map of %d x "
            "%d: the map keeps an empty one",
            image.GetRows(), image.GetColumns(), m_pDataSet->GetNumberOfRows(),
            m_pDataSet->GetNumberOfColumns());
        return;
    }
    m_pDataSet->SetTopographyImage(&image);
    if (CImageSTM* pOwn = m_pDataSet->GetTopography())
        m_pDataSet->SetSecondImage(pOwn);
}

CGraph* CCitsDataSetBuilder::ReleaseGraph()
{
    m_pDataSet->ResetShownImages();
    return m_pDataSet.release();
}
