#include "formats/rhk/Rhk5Pages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReaderContext.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/PathHelpers.h"
#include "platform/win/CodePage.h"

namespace
{
constexpr LONGLONG VALUE_BYTES = 4;
// A position record: its X and Y floats, then what the program does not use.
constexpr LONGLONG POSITION_RECORD = 28;
constexpr LONGLONG POSITIONS_SKIPPED = 16;
constexpr LONGLONG DESCRIPTION_SKIPPED = 4;

CString FileNameOf(const CGraphReaderContext* pContext)
{
    return pContext ? GetFileNameWithExtension(pContext->m_strFileName) : CString();
}

// Rows x columns values of 4 bytes within the page's data size and the bytes from llData on.
bool FitsData(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters, LONGLONG llData,
              const char* pszReader)
{
    if (parameters.m_iRows > 0 && parameters.m_iColumns > 0 &&
        FitsInBytes(parameters.m_iRows, parameters.m_iColumns, 1, VALUE_BYTES, parameters.m_llDataSize) &&
        llData >= 0 && llData <= pStream->GetLength() &&
        FitsInBytes(parameters.m_iRows, parameters.m_iColumns, 1, VALUE_BYTES, pStream->GetLength() - llData))
        return true;
    LogMessage("[%s] %d x %d values do not fit the page's %lld data bytes in the file", pszReader,
               parameters.m_iRows, parameters.m_iColumns, static_cast<long long>(parameters.m_llDataSize));
    return false;
}

bool ReadValues(CCommonStreamInterface* pStream, std::vector<std::int32_t>* pValues)
{
    return pStream->ReadExactly(pValues->data(), pValues->size() * sizeof(std::int32_t));
}

// The direction of a scan and the label's suffix for it.
const char* ApplyScanDirection(CImageSTM* pImage, int iDirection)
{
    switch (iDirection)
    {
    case 0:
        pImage->SetXScanDirection(1);
        return ": Forward";
    case 1:
        pImage->SetXScanDirection(-1);
        return ": Backward";
    case 2:
        pImage->SetYScanDirection(1);
        return ": Up";
    case 3:
        pImage->SetYScanDirection(-1);
        return ": Down";
    default:
        return "";
    }
}

bool ReadFloat(CCommonStreamInterface* pStream, float* pValue)
{
    return ReadForeignValue(pStream, pValue, false);
}
} // namespace

RhkPageParameters_t RhkPageParametersOf(const RHKPageHeader& record)
{
    RhkPageParameters_t parameters;
    InitRhkPageParameters(&parameters);
    parameters.m_iColumns = record.iColumns;
    parameters.m_iRows = record.iRows;
    parameters.m_iScanDirection = record.iScanDirection;
    parameters.m_llDataSize = record.llDataSize;
    parameters.m_lfZMin = record.iZMin;
    parameters.m_lfZMax = record.iZMax;
    parameters.m_lfXScale = record.afValues[0];
    parameters.m_lfYScale = record.afValues[1];
    parameters.m_lfZScale = record.afValues[2];
    parameters.m_lfXOffset = record.afValues[3];
    parameters.m_lfYOffset = record.afValues[4];
    parameters.m_lfZOffset = record.afValues[5];
    parameters.m_fPeriod = record.afValues[6];
    parameters.m_fBias = record.afValues[7];
    parameters.m_fAngle = record.afValues[8];
    parameters.m_iGridColumns = record.iGridColumns;
    parameters.m_iGridRows = record.iGridRows;
    parameters.m_strXUnit = record.astrUnits[0];
    parameters.m_strYUnit = record.astrUnits[1];
    parameters.m_strZUnit = record.astrUnits[2];
    return parameters;
}

CImageSTM* ReadRhk5ImagePage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                             LONGLONG llData, int nPages, int iPage, const CString& strLabel,
                             const CString& strFileName)
{
    const int iRows = parameters.m_iRows;
    const int iColumns = parameters.m_iColumns;
    if (!pStream || iPage < 0 || iPage >= nPages ||
        !FitsData(pStream, parameters, llData, "ReadRhk5ImagePage") ||
        parameters.m_llDataSize / (LONGLONG{iRows} * iColumns) != VALUE_BYTES ||
        pStream->Seek(llData, 0) != llData)
        return nullptr;
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return nullptr;
    // The signs of the scales say where the file's first row and column lie.
    const double lfX = parameters.m_lfXScale;
    const double lfY = parameters.m_lfYScale;
    bool bRowsTurned = true;
    bool bColumnsTurned = true;
    if (lfX < 0 && lfY < 0)
        bColumnsTurned = false;
    else if (lfX > 0 && lfY > 0)
        bRowsTurned = false;
    else if (lfX < 0 && lfY > 0)
        bRowsTurned = bColumnsTurned = false;
    std::vector<std::int32_t> row(static_cast<std::size_t>(iColumns));
    for (int r = 0; r < iRows; ++r)
    {
        if (!ReadValues(pStream, &row))
            return nullptr;
        double* pRow = pImage->m_mxData[bRowsTurned ? iRows - 1 - r : r];
        for (int c = 0; c < iColumns; ++c)
            pRow[bColumnsTurned ? iColumns - 1 - c : c] =
                row[static_cast<std::size_t>(c)] * parameters.m_lfZScale;
    }
    pImage->SetAngle(std::trunc(parameters.m_fAngle));
    pImage->SetXAmplitude(
        CMeasure(std::fabs(parameters.m_lfXScale) * iColumns, parameters.m_strXUnit).GetNormalized());
    pImage->SetYAmplitude(
        CMeasure(std::fabs(parameters.m_lfYScale) * iRows, parameters.m_strYUnit).GetNormalized());
    pImage->SetXOffset(CMeasure(parameters.m_lfXOffset, parameters.m_strXUnit).GetNormalized());
    pImage->SetYOffset(CMeasure(parameters.m_lfYOffset, parameters.m_strYUnit).GetNormalized());
    pImage->UpdateZAmplitude();
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), parameters.m_strZUnit));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias",
                                    CMeasure(parameters.m_fBias, "V"));
    // No time per point or no column: no frequency.
    if (parameters.m_fPeriod != 0 && iColumns != 0)
        pImage->SetXFrequency(CMeasure(1.0 / (2.0 * parameters.m_fPeriod * iColumns), "Hz"));
    const CString strSuffix = ApplyScanDirection(pImage.get(), parameters.m_iScanDirection);
    // One page is named by its file, each of several by its page and label.
    pImage->SetTitle(strFileName);
    pImage->BuildTitle(nPages > 1 ? iPage : -1, nPages > 1 ? strLabel + strSuffix : CString());
    return pImage.release();
}

CCurve* ReadRhk5CurvePage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                          LONGLONG llData, int iLineType, const CString& strLabel,
                          const CGraphReaderContext* pContext)
{
    if (!pStream || !pContext || !FitsData(pStream, parameters, llData, "ReadRhk5CurvePage") ||
        pStream->Seek(llData, 0) != llData)
        return nullptr;
    const int iLines = parameters.m_iRows;
    const int iPoints = parameters.m_iColumns;
    const double lfZRange = parameters.m_lfZMax - parameters.m_lfZMin;
    const CMeasure xExtent = CMeasure(iPoints * parameters.m_lfXScale, parameters.m_strXUnit).GetNormalized();
    const CMeasure yExtent =
        CMeasure(lfZRange * parameters.m_lfZScale, parameters.m_strZUnit).GetNormalized();
    const CString strXUnit = xExtent.GetUnit();
    const CString strYUnit = yExtent.GetUnit();
    std::unique_ptr<CCurve> pCurve;
    if (iLineType == 7)
        pCurve.reset(!strXUnit.IsEmpty() && !strYUnit.IsEmpty() ? new (std::nothrow)
                                                                      CCurveIV(strXUnit, strYUnit, 0)
                                                                : new (std::nothrow) CCurveIV("V", "nA", 0));
    else if (iLineType == 8)
        pCurve.reset(new (std::nothrow) CCurveIZ(strXUnit, strYUnit, 0));
    else
    {
        pCurve.reset(new (std::nothrow) CCurve(strXUnit, strYUnit, 0));
        if (pCurve)
        {
            pCurve->SetXAxisText(CFormattedString("X[#x]", true));
            CString strYAxis;
            strYAxis.Format("%s [#y]", strLabel.GetString());
            pCurve->SetYAxisText(CFormattedString(strYAxis, true));
        }
    }
    if (!pCurve || !pCurve->SetSize(iLines, iPoints, true))
        return nullptr;
    const double lfXOffset = CMeasure(parameters.m_lfXOffset, parameters.m_strXUnit)
                                 .GetNormalized()
                                 .GetValue(strXUnit.GetString());
    const double lfYOffset = CMeasure(parameters.m_lfZOffset, parameters.m_strZUnit)
                                 .GetNormalized()
                                 .GetValue(strYUnit.GetString());
    // A flat range keeps the counts, a line of one point stands at the offset.
    const double lfYFactor = lfZRange != 0 ? yExtent.GetValue(strYUnit.GetString()) / lfZRange : 1.0;
    const double lfXStep = iPoints > 1 ? xExtent.GetValue(strXUnit.GetString()) / (iPoints - 1) : 0.0;
    std::vector<std::int32_t> line(static_cast<std::size_t>(iPoints));
    for (int l = 0; l < iLines; ++l)
    {
        if (!ReadValues(pStream, &line))
            return nullptr;
        for (int j = 0; j < iPoints; ++j)
            pCurve->SetPoint(l, j, j * lfXStep + lfXOffset,
                             line[static_cast<std::size_t>(j)] * lfYFactor + lfYOffset);
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from RHK files");
    pCurve->SetTitle(FileNameOf(pContext) + " - " + strLabel);
    return pCurve.release();
}

CImageSpectroscopyImaging* BuildRhk5SpectroscopyMap(CCommonStreamInterface* pStream,
                                                    const RhkPageParameters_t& parameters,
                                                    const CCurve* pCurve, LONGLONG llPositions,
                                                    const CString& strLabel,
                                                    const CGraphReaderContext* pContext)
{
    const int iGridRows = parameters.m_iGridRows;
    const int iGridColumns = parameters.m_iGridColumns;
    const int iPoints = parameters.m_iColumns;
    if (!pStream || !pCurve || iGridRows < 1 || iGridColumns < 1 || iPoints < 1 ||
        iPoints > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP ||
        pCurve->GetNumberOfLines() != parameters.m_iRows)
        return nullptr;
    const LONGLONG nGridPoints = LONGLONG{iGridRows} * iGridColumns;
    const LONGLONG nSpectra = parameters.m_iRows / nGridPoints;
    CString strDescription;
    std::int16_t unused = 0;
    // The table: 16 bytes, the description, 4 bytes, then a record per spectrum.
    if (nSpectra < 1 || llPositions < 0 || pStream->Seek(llPositions + POSITIONS_SKIPPED, 0) < 0 ||
        BytesLeft(pStream) < 2 || !ReadForeignValue(pStream, &unused, false))
    {
        LogMessage("[BuildRhk5SpectroscopyMap] No position table for %lld spectra per point",
                   static_cast<long long>(nSpectra));
        return nullptr;
    }
    const auto nDescription = static_cast<std::uint16_t>(unused);
    std::u16string description(nDescription, u'\0');
    if (BytesLeft(pStream) < LONGLONG{nDescription} * 2 + DESCRIPTION_SKIPPED ||
        (nDescription > 0 && !pStream->ReadExactly(description.data(), description.size() * 2)) ||
        pStream->Seek(DESCRIPTION_SKIPPED, 1) < 0 ||
        !FitsInBytes(nGridPoints, nSpectra, 1, POSITION_RECORD, BytesLeft(pStream)))
    {
        LogMessage("[BuildRhk5SpectroscopyMap] The position table reaches beyond the file");
        return nullptr;
    }
    strDescription = Utf16ToAnsi(description);
    auto pDataSet = std::unique_ptr<CImageSpectroscopyImaging>(new (std::nothrow) CImageSpectroscopyImaging);
    if (!pDataSet || !pDataSet->SetNumberOfPointsPerRamp(iPoints))
        return nullptr;
    pDataSet->SetSize(iGridRows, iGridColumns);
    CString strTitle;
    strTitle.Format("%s - %s: %s", FileNameOf(pContext).GetString(), strLabel.GetString(),
                    strDescription.GetString());
    pDataSet->SetTitle(strTitle);
    CImageSTM topography;
    topography.SetSize(iGridRows, iGridColumns);
    topography.ZeroData();
    pDataSet->ResizeDataMatrices();
    pDataSet->AllocateBitmaps();
    if (topography.GetRows() != iGridRows || pDataSet->GetNumberOfRows() != iGridRows ||
        pDataSet->GetNumberOfColumns() != iGridColumns)
        return nullptr;

    float fXMax = -FLT_MAX;
    float fXMin = FLT_MAX;
    float fYMax = -FLT_MAX;
    float fYMin = FLT_MAX;
    double lfValueMax = -FLT_MAX;
    double lfValueMin = FLT_MAX;
    std::vector<double> pointMax(static_cast<std::size_t>(iPoints), -FLT_MAX);
    std::vector<double> pointMin(static_cast<std::size_t>(iPoints), FLT_MAX);
    for (int g = 0; g < iGridRows; ++g)
        for (int k = 0; k < iGridColumns; ++k)
        {
            float fX = 0;
            float fY = 0;
            if (!ReadFloat(pStream, &fX) || !ReadFloat(pStream, &fY) ||
                pStream->Seek(nSpectra * POSITION_RECORD - 8, 1) < 0)
                return nullptr;
            fXMax = std::max(fXMax, fX);
            fXMin = std::min(fXMin, fX);
            fYMax = std::max(fYMax, fY);
            fYMin = std::min(fYMin, fY);
            const LONGLONG llFirst = (LONGLONG{g} * iGridColumns + k) * nSpectra;
            for (int i = 0; i < iPoints; ++i)
            {
                double lfSum = 0;
                for (LONGLONG s = 0; s < nSpectra; ++s)
                    lfSum += pCurve->GetY(static_cast<int>(llFirst + s), i);
                const double lfValue = lfSum / static_cast<double>(nSpectra);
                pDataSet->SetDataValue(k, iGridRows - 1 - g, i, lfValue, true);
                lfValueMax = std::max(lfValueMax, lfValue);
                lfValueMin = std::min(lfValueMin, lfValue);
                pointMax[static_cast<std::size_t>(i)] =
                    std::max(pointMax[static_cast<std::size_t>(i)], lfValue);
                pointMin[static_cast<std::size_t>(i)] =
                    std::min(pointMin[static_cast<std::size_t>(i)], lfValue);
            }
        }
    const CString strRampUnit =
        CMeasure(iPoints * parameters.m_lfXScale, parameters.m_strXUnit).GetNormalized().GetUnit();
    for (int i = 0; i < iPoints; ++i)
    {
        pDataSet->SetRampValue(i, CMeasure(pCurve->GetX(0, i), strRampUnit));
        pDataSet->SetImageMaxMin(i, pointMax[static_cast<std::size_t>(i)],
                                 pointMin[static_cast<std::size_t>(i)]);
    }
    pDataSet->SetXAmplitude(CMeasure(static_cast<double>(fXMax) - fXMin, "m").GetNormalized());
    pDataSet->SetYAmplitude(CMeasure(static_cast<double>(fYMax) - fYMin, "m").GetNormalized());
    pDataSet->SetSpectroscopyAmplitude(CMeasure(lfValueMax - lfValueMin, "V").GetNormalized());
    pDataSet->ResetShownImages();
    pDataSet->SetTopographyImage(&topography);
    if (const CImageSTM* pOwn = pDataSet->GetTopography())
        pDataSet->SetSecondImage(pOwn);
    return pDataSet.release();
}

std::unique_ptr<CRhk5Parser> CRhk5Reader::Make()
{
    return std::make_unique<CRhk5Reader>();
}

CImageSTM* CRhk5Reader::BuildRHKSM4ImagePage(CCommonStreamInterface* pStream, const RHKPageHeader& record,
                                             LONGLONG llDataSize, int nPages, int iPage,
                                             const CString& strLabel, CGraphReaderContext* pContext)
{
    RhkPageParameters_t parameters = RhkPageParametersOf(record);
    parameters.m_llDataSize = llDataSize;
    // The page's values begin behind its strings.
    return ReadRhk5ImagePage(pStream, parameters, record.llAfterStrings, nPages, iPage, strLabel,
                             FileNameOf(pContext));
}

CCurve* CRhk5Reader::BuildRHKSM4LinePage(CCommonStreamInterface* pStream, const RHKPageHeader& record,
                                         LONGLONG llData, int iLineType, const CString& strLabel,
                                         CGraphReaderContext* pContext)
{
    return ReadRhk5CurvePage(pStream, RhkPageParametersOf(record), llData, iLineType, strLabel, pContext);
}

CImageSpectroscopyImaging* CRhk5Reader::BuildRHKSM4GridImaging(CCommonStreamInterface* pStream,
                                                               const RHKPageHeader& record,
                                                               const CCurve* pCurve, LONGLONG llPositions,
                                                               int, const CString& strLabel,
                                                               CGraphReaderContext* pContext)
{
    return BuildRhk5SpectroscopyMap(pStream, RhkPageParametersOf(record), pCurve, llPositions, strLabel,
                                    pContext);
}
