#include "spectroscopy/CitmDataSetBuilder.h"

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "spectroscopy/CitsDataSetBuilder.h"

CCitmDataSetBuilder::CCitmDataSetBuilder() : m_pDataSet(std::make_unique<CImageCitm>()) {}

bool CCitmDataSetBuilder::SetSize(int rows, int columns, int nImages)
{
    if (nImages != CImageCitm::CURRENT_IMAGES)
    {
        LogMessage("[CCitmDataSetBuilder::SetSize] %d current images are no CITM data set (%d)", nImages,
                   CImageCitm::CURRENT_IMAGES);
        return false;
    }
    m_pDataSet->SetSize(rows, columns);
    return m_pDataSet->GetNumberOfRows() == rows && m_pDataSet->GetNumberOfColumns() == columns &&
           m_pDataSet->AllocateData();
}

void CCitmDataSetBuilder::SetMeasure(const char* pKey, const CMeasure& value)
{
    CCitsDataSetBuilder::StoreMeasure(m_pDataSet->GetHeader(), pKey, value);
}

void CCitmDataSetBuilder::SetText(const char* pKey, const CString& text)
{
    m_pDataSet->GetHeader()->SetString(CCitsDataSetBuilder::SectionOf(pKey), pKey, text);
}

void CCitmDataSetBuilder::SetInteger(const char* pKey, int iValue)
{
    m_pDataSet->GetHeader()->SetInt(CCitsDataSetBuilder::SectionOf(pKey), pKey, iValue);
}

void CCitmDataSetBuilder::SetMeasureList(const char*, const std::vector<double>& values, const CString& unit)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        m_pDataSet->SetZValue(static_cast<int>(i), CMeasure(values[i], unit));
}

void CCitmDataSetBuilder::SetImageMaxMin(int, int, int) {}

void CCitmDataSetBuilder::SetDataValue(int column, int row, int iImage, double lfValue, bool)
{
    m_pDataSet->SetCurrent(iImage, row, column, lfValue);
}

void CCitmDataSetBuilder::ConvertRawToUnits()
{
    m_pDataSet->ConvertRawToCurrent();
}

void CCitmDataSetBuilder::SetTopographyImage(const CImageSTM& image)
{
    if (image.GetRows() != m_pDataSet->GetNumberOfRows() ||
        image.GetColumns() != m_pDataSet->GetNumberOfColumns())
    {
        LogMessage(
            "[CCitmDataSetBuilder::SetTopographyImage] A topography of %d x %d does not fit the %d x %d "
            "current images: the data set keeps an empty one",
            image.GetRows(), image.GetColumns(), m_pDataSet->GetNumberOfRows(),
            m_pDataSet->GetNumberOfColumns());
        return;
    }
    m_pDataSet->SetTopographyImage(image);
}

CGraph* CCitmDataSetBuilder::ReleaseGraph()
{
    return m_pDataSet.release();
}
