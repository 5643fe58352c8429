#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveZV.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "formats/ForeignReading.h"
#include "formats/omicron/OmicronParametersReader.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr char TEXT_MARKER[] = "; OMICRON SPM SINGLE POINT SPECTROSCOPY";
constexpr LONGLONG BINARY_HEADER = 338;
// The curves' raw divisor, as the controller's files are scaled.
constexpr double CURVE_DIVISOR = 65768.0;

struct CurveKind_t
{
    const char* pszName;
    const char* pszParameter;
    const char* pszXUnit;
    const char* pszYUnit;
    CCurve* (*pMake)(const CString&, const CString&);
};

template <class TCurve> CCurve* MakeCurve(const CString& strX, const CString& strY)
{
    return new (std::nothrow) TCurve(strX, strY, 0);
}

const CurveKind_t CURVE_KINDS[] = {
    {"I", "V", "V", "nA", &MakeCurve<CCurveIV>},
    {"Z", "V", "V", "nm", &MakeCurve<CCurveZV>},
    {"I", "Z", "nm", "nA", &MakeCurve<CCurveIZ>},
    {"F", "Z", "nm", "V", &MakeCurve<CCurveFZ>},
};

CCurve* MakeCurveOfKind(const OmicronChannel_t& channel)
{
    for (const CurveKind_t& kind : CURVE_KINDS)
        if (channel.m_strName == kind.pszName && channel.m_strParameter == kind.pszParameter)
            return kind.pMake(kind.pszXUnit, kind.pszYUnit);
    return MakeCurve<CCurve>("", "");
}

bool HasTextMarker(CCommonStreamInterface* pData)
{
    char start[sizeof(TEXT_MARKER)] = {};
    const unsigned nWanted = sizeof(TEXT_MARKER) - 1;
    pData->SeekToBegin();
    const bool bText = BytesLeft(pData) >= nWanted && pData->Read(start, nWanted) == nWanted &&
                       CString(start, static_cast<int>(nWanted)) == TEXT_MARKER;
    pData->SeekToBegin();
    return bText;
}

// Lines up to the first one that holds the end text (read, not kept); false at the end of the stream.
bool ReadLinesUntil(CCommonStreamInterface* pData, const char* pszEnd, std::vector<CString>* pLines)
{
    CString strLine;
    while (pData->ReadString(strLine))
    {
        if (strLine.Find(pszEnd) >= 0)
            return true;
        pLines->push_back(strLine);
    }
    return false;
}
} // namespace

CCurve* COmicronParametersReader::ReadBinaryCurve(CCommonStreamInterface* pData,
                                                  const OmicronChannel_t& channel, CCurve* pCurve) const
{
    const int nPoints = channel.m_nPoints;
    if (nPoints <= 0 || !FitsInBytes(nPoints, 1, 1, 2, pData->GetLength() - BINARY_HEADER) ||
        pData->Seek(BINARY_HEADER, 0) != BINARY_HEADER || !pCurve->SetSize(1, nPoints, true))
    {
        LogMessage("[COmicronParametersReader] A curve of %d points does not fit its file", nPoints);
        return nullptr;
    }
    std::vector<std::uint16_t> raw(static_cast<std::size_t>(nPoints));
    if (!pData->ReadExactly(raw.data(), raw.size() * 2))
        return nullptr;
    const double lfStep = (channel.m_lfEnd - channel.m_lfStart) / nPoints;
    const double lfYRange = channel.m_lfMaximumPhysical - channel.m_lfMinimumPhysical;
    for (int i = 0; i < nPoints; ++i)
        pCurve->SetPoint(0, i, i * lfStep + channel.m_lfStart,
                         raw[static_cast<std::size_t>(i)] * lfYRange / CURVE_DIVISOR +
                             channel.m_lfMinimumPhysical);
    return pCurve;
}

CCurve* COmicronParametersReader::ReadTextCurve(CCommonStreamInterface* pData,
                                                const OmicronChannel_t& channel, CCurve* pCurve) const
{
    CString strLine;
    int nCurves = 0;
    while (pData->ReadString(strLine))
        if (strLine.Find(";n_curves:") == 0)
        {
            nCurves = static_cast<int>(std::clamp(LoneNumber(strLine), 0.0, 2147483647.0));
            break;
        }
    std::vector<CString> coordinates;
    if (!pData->ReadString(strLine) || !ReadLinesUntil(pData, "END COORD", &coordinates))
        return nullptr;
    // Every curve has its acquisition point.
    nCurves = std::min(nCurves, static_cast<int>(coordinates.size()));
    std::vector<std::vector<CString>> curves;
    for (int k = 0; k < nCurves && pData->ReadString(strLine); ++k)
    {
        curves.emplace_back();
        if (!ReadLinesUntil(pData, "END", &curves.back()))
            break;
    }
    std::size_t longest = 0;
    for (const std::vector<CString>& lines : curves)
        longest = std::max(longest, lines.size());
    if (curves.empty() || longest == 0 ||
        !pCurve->SetSize(static_cast<int>(curves.size()), static_cast<int>(longest), true))
        return nullptr;
    const double lfYRange = channel.m_lfMaximumPhysical - channel.m_lfMinimumPhysical;
    for (std::size_t k = 0; k < curves.size(); ++k)
    {
        // A shorter curve keeps its own count of points.
        pCurve->SetNumberOfPoints(static_cast<int>(k), static_cast<int>(curves[k].size()));
        for (std::size_t p = 0; p < curves[k].size(); ++p)
            pCurve->SetPoint(static_cast<int>(k), static_cast<int>(p), StringToDouble(curves[k][p]),
                             lfYRange * GetNumberFromString(curves[k][p], -1) / CURVE_DIVISOR +
                                 channel.m_lfMinimumPhysical);
    }
    return pCurve;
}

CGraph* COmicronParametersReader::BuildOmicronPointSpectroscopy(int, const CImageSTM*)
{
    return nullptr;
}

CGraph* COmicronParametersReader::BuildOmicronSpectroscopy(int iItem)
{
    const std::vector<OmicronChannel_t>& channels = m_parameters.m_arrChannels;
    if (iItem < 0 || iItem >= static_cast<int>(channels.size()))
        return nullptr;
    const OmicronChannel_t& channel = channels[static_cast<std::size_t>(iItem)];
    const CString strPath = FindOmicronDataFile(m_strFileName, channel.m_strFileName);
    CZoltStream data;
    std::unique_ptr<CCurve> pCurve(MakeCurveOfKind(channel));
    if (!pCurve || strPath.IsEmpty() || !data.Open(strPath))
    {
        LogMessage("[COmicronParametersReader] No curve file %s beside %s", channel.m_strFileName.GetString(),
                   m_strFileName.GetString());
        return nullptr;
    }
    const bool bText = HasTextMarker(&data);
    if (!(bText ? ReadTextCurve(&data, channel, pCurve.get())
                : ReadBinaryCurve(&data, channel, pCurve.get())))
        return nullptr;
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from Omicron files");
    pCurve->SetTitle(channel.m_strFileName);
    return pCurve.release();
}

CGraph* COmicronParametersReader::ConvertOmicronGrid(int iItem, const CImageSTM* pBuilt)
{
    const OmicronParameters_t& p = m_parameters;
    if (!pBuilt || iItem < 0 || iItem >= static_cast<int>(p.m_arrFileNames.size()) || p.m_arrChannels.empty())
        return nullptr;
    // Every block overwrites the values of the one before: the last block's stand.
    const OmicronChannel_t& last = p.m_arrChannels.back();
    const int iRows = p.m_iSpectroscopyLinesInY;
    const int iColumns = p.m_iSpectroscopyPointsInX;
    const int nPoints = last.m_nPoints;
    const CString strPath =
        FindOmicronDataFile(m_strFileName, p.m_arrFileNames[static_cast<std::size_t>(iItem)]);
    CZoltStream data;
    if (strPath.IsEmpty() || !data.Open(strPath))
    {
        LogMessage("[COmicronParametersReader] No map file %s beside %s",
                   p.m_arrFileNames[static_cast<std::size_t>(iItem)].GetString(), m_strFileName.GetString());
        return nullptr;
    }
    if (iRows <= 0 || iColumns <= 0 || nPoints <= 0 ||
        nPoints > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP ||
        !FitsFillAllocation(nPoints, iRows, iColumns, 2, data.GetLength()))
    {
        LogMessage("[COmicronParametersReader] A map of %d x %d x %d does not fit the %lld bytes of its file",
                   iColumns, iRows, nPoints, static_cast<long long>(data.GetLength()));
        return nullptr;
    }
    auto pDataSet = std::unique_ptr<CImageSpectroscopyImaging>(new (std::nothrow) CImageSpectroscopyImaging);
    std::unique_ptr<CImageSTM> pFlat(const_cast<CImageSTM*>(pBuilt)->PlaneFlatten(nullptr, nullptr, nullptr));
    if (!pDataSet || !pFlat || !pDataSet->SetNumberOfPointsPerRamp(nPoints))
        return nullptr;
    std::unique_ptr<CImageSTM> pTopography;
    if (pFlat->GetRows() != iRows || pFlat->GetColumns() != iColumns)
        pTopography.reset(pFlat->Redimension(iRows, iColumns, false));
    if (!pTopography || pTopography->GetRows() != iRows || pTopography->GetColumns() != iColumns)
    {
        // Without the resampling the heights are left out, not misplaced.
        pTopography = std::make_unique<CImageSTM>(*pFlat, iRows, iColumns);
        pTopography->SetSize(iRows, iColumns);
        pTopography->ZeroData();
        if (pFlat->GetRows() == iRows && pFlat->GetColumns() == iColumns)
            pTopography = std::move(pFlat);
    }
    pTopography->UpdateLimits();
    pDataSet->SetSize(iRows, iColumns);
    pDataSet->SetTopographyImage(pTopography.get());
    pDataSet->SetZAmplitude(pTopography->GetZAmplitude());
    pDataSet->ResizeDataMatrices();
    pDataSet->AllocateBitmaps();
    if (pDataSet->GetNumberOfRows() != iRows || pDataSet->GetNumberOfColumns() != iColumns)
        return nullptr;

    const bool bZ = last.m_strParameter == "Z";
    const CString strRampUnit = bZ ? "nm" : "V";
    const double lfStep = (last.m_lfEnd - last.m_lfStart) / nPoints;
    const double lfRawRange = last.m_lfMaximumRaw - last.m_lfMinimumRaw;
    const double lfScale =
        lfRawRange == 0 ? 1.0 : (last.m_lfMaximumPhysical - last.m_lfMinimumPhysical) / lfRawRange;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(iColumns) * 2);
    int iLargest = INT16_MIN;
    int iSmallest = INT16_MAX;
    for (int v = 0; v < nPoints; ++v)
    {
        int iPointLargest = INT16_MIN;
        int iPointSmallest = INT16_MAX;
        for (int r = 0; r < iRows; ++r)
        {
            const auto nBytes = static_cast<std::size_t>(std::min<LONGLONG>(BytesLeft(&data), row.size()));
            std::fill(row.begin(), row.end(), 0);
            if (nBytes > 0 && !data.ReadExactly(row.data(), nBytes))
                std::fill(row.begin(), row.end(), 0);
            for (int c = 0; c < iColumns; ++c)
            {
                const auto at = static_cast<std::size_t>(c) * 2;
                const auto raw = static_cast<std::int16_t>(row[at] << 8 | row[at + 1]);
                if (at < nBytes)
                {
                    iPointLargest = std::max<int>(iPointLargest, raw);
                    iPointSmallest = std::min<int>(iPointSmallest, raw);
                }
                pDataSet->SetDataValue(iColumns - 1 - c, r, v, raw * lfScale, true);
            }
        }
        if (iPointLargest < iPointSmallest)
            iPointLargest = iPointSmallest = 0;
        iLargest = std::max(iLargest, iPointLargest);
        iSmallest = std::min(iSmallest, iPointSmallest);
        pDataSet->SetImageMaxMin(v, iPointLargest * lfScale, iPointSmallest * lfScale);
        pDataSet->SetRampValue(v, CMeasure(last.m_lfStart + v * lfStep, strRampUnit));
    }
    pDataSet->SetAcquisitionChannel(last.m_strName);
    pDataSet->SetAcquisitionPrimaryChannel(last.m_strName);
    pDataSet->SetOutputChannel(last.m_strParameter);
    pDataSet->SetOutputPrimaryChannel(last.m_strParameter);
    pDataSet->SetScanningMode(bZ ? CImageSpectroscopyImaging::SCANNING_MODE_CITM
                                 : CImageSpectroscopyImaging::SCANNING_MODE_CITS);
    pDataSet->SetCitsOrCitm(true);
    pDataSet->SetSpectroscopyAmplitude(CMeasure((iLargest - iSmallest) * lfScale, last.m_strUnit));
    pDataSet->SetXAmplitude(p.m_mXSize);
    pDataSet->SetYAmplitude(p.m_mYSize);
    pDataSet->SetXOffset(p.m_mXOffset);
    pDataSet->SetYOffset(p.m_mYOffset);
    pDataSet->SetXCalibration(CMeasure(100.0, "nm/V"));
    pDataSet->SetZGain(1.0);
    pDataSet->SetSignalGain(100.0);
    pDataSet->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pDataSet->ResetShownImages();
    pDataSet->SetVersion("1.0 (April 2000)");
    pDataSet->SetComments("Converted from Omicron Scala Pro files");
    pDataSet->SetTitle(p.m_arrFileNames[static_cast<std::size_t>(iItem)]);
    if (CImageSTM* pOwn = pDataSet->GetTopography())
    {
        pOwn->SetPalette(pDataSet->GetPalette());
        pDataSet->SetSecondImage(pOwn);
    }
    return pDataSet.release();
}
