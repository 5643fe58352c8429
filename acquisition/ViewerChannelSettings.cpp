#include "acquisition/ViewerChannelSettings.h"
#include "dsp/HardwareChoices.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/IniFile.h"
#include "foundation/LineFit.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/ParametersFile.h"

namespace
{

CImageSTMAcquired* GetSlotImage(const CChannelInput* pChannel, bool bForward)
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc && pChannel ? pDoc->GetAcquiredImage(bForward, pChannel->GetMainDataIndex()) : nullptr;
}

// The first acquired input channel from physical number 1; null without the manager.
CChannelInput* FirstAcquiredChannel()
{
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    return pManager ? pManager->GetNextAcquiredChannel(1) : nullptr;
}
} // namespace

CViewerChannelSettings::CViewerChannelSettings()
{
    SetChannel(FirstAcquiredChannel());
}

void CViewerChannelSettings::SetChannel(CChannelInput* pChannel)
{
    m_pChannel.store(pChannel);
    m_strChannelName = pChannel ? pChannel->GetName() : CString();
    UpdateFactor();
}

void CViewerChannelSettings::SetUnit(const CString& strUnit)
{
    m_strUnit = strUnit;
    UpdateFactor();
}

void CViewerChannelSettings::UpdateFactor()
{
    const CChannelInput* pChannel = GetChannel();
    if (!pChannel)
    {
        m_lfFactor = 1.0;
        return;
    }
    double lfUnitFactor = pChannel->GetFactorForUnit(m_strUnit);
    // The -1 of a unit the channel cannot give would turn the picture upside down.
    if (lfUnitFactor == -1.0)
    {
        LogMessage("[CViewerChannelSettings::UpdateFactor] Channel \"%s\" has no unit \"%s\": shown in volts",
                   pChannel->GetName().GetString(), m_strUnit.GetString());
        lfUnitFactor = 1.0;
    }
    m_lfFactor = lfUnitFactor * pChannel->GetDACScale();
}

bool CViewerChannelSettings::IsRetraceChannel() const
{
    const CChannelInput* pChannel = GetChannel();
    return pChannel && pChannel->GetPrimaryGroup() == "Retrace";
}

void CViewerChannelSettings::CopyFrom(const CViewerChannelSettings& other)
{
    m_pChannel.store(other.GetChannel());
    m_strChannelName = other.m_strChannelName;
    m_strUnit = other.m_strUnit;
    m_lfFactor = other.m_lfFactor;
    SetDirection(other.GetDirection());
    m_strFilter = other.m_strFilter;
    m_lfOffset = other.m_lfOffset;
    m_lfRange = other.m_lfRange;
    SetShown(other.IsShown());
}

void CViewerChannelSettings::SwapWith(CViewerChannelSettings& other)
{
    m_pChannel.store(other.m_pChannel.exchange(m_pChannel.load()));
    std::swap(m_strChannelName, other.m_strChannelName);
    std::swap(m_strUnit, other.m_strUnit);
    std::swap(m_lfFactor, other.m_lfFactor);
    m_iDirection.store(other.m_iDirection.exchange(m_iDirection.load()));
    std::swap(m_strFilter, other.m_strFilter);
    std::swap(m_lfOffset, other.m_lfOffset);
    std::swap(m_lfRange, other.m_lfRange);
    m_bShown.store(other.m_bShown.exchange(m_bShown.load()));
}

BOOL CViewerChannelSettings::GetLineRange(double* plfMin, double* plfMax, bool bForward, int iRow,
                                          int iFftFactor, const short* psSamples) const
{
    const CChannelInput* pChannel = GetChannel();
    CDADoc* pDoc = GetDADoc();
    if (!pChannel || !pDoc || !plfMin || !plfMax)
        return FALSE;
    // The DSP thread resizes the acquired images at a scan's start: the row is read between.
    const CMutexHold resize(*pDoc, DADOC_MUTEX_RESIZE, "CViewerChannelSettings::GetLineRange");
    if (!resize.IsHeld())
        return FALSE;
    const CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(bForward, pChannel->GetDataIndex(false));
    if (!pImage)
        return FALSE;
    // The buffer holds the longest line the scan takes; a wider image is not a line of it.
    const int w = pImage->GetColumns();
    if (w <= 0 || w > DSP_MAX_POINTS_PER_LINE)
        return FALSE;
    if (!psSamples && (iRow < 0 || iRow >= pImage->GetRows()))
        return FALSE;
    const CString strFilter = IsWizardAcquisition() ? CString("Plane") : m_strFilter;
    const double lfScale =
        strFilter == "FFT" ? static_cast<double>(iFftFactor) / (static_cast<double>(w) * w) : 1.0;
    std::array<float, DSP_MAX_POINTS_PER_LINE> arrSamples;
    const short* psLine = psSamples ? psSamples : pImage->m_mxData[iRow];
    for (int i = 0; i < w; ++i)
        arrSamples[i] = static_cast<float>(pChannel->DACToPhysical(psLine[i], m_strUnit));
    int iCount = w;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    LineFit(arrSamples.data(), iCount, strFilter, a, b, c);
    double lfMin = FLT_MAX;
    double lfMax = -FLT_MAX;
    for (int i = 0; i < iCount; ++i)
    {
        const double v = static_cast<float>(lfScale * (arrSamples[i] - i * a - b - c));
        lfMin = std::min(lfMin, v);
        lfMax = std::max(lfMax, v);
    }
    *plfMin = lfMin;
    *plfMax = lfMax;
    return TRUE;
}

double CViewerChannelSettings::GetAutoRange(int iRow, bool bOsci, int iDivisions,
                                            const short* psSamples) const
{
    constexpr double EPSILON = DBL_MIN;
    const double o = m_lfOffset;
    const auto excursion = [o](double m, double M) { return std::max(M + o, -(m + o)); };
    const int iDirection = GetDirection();
    double lfResult = EPSILON;
    double m = 0.0;
    double M = 0.0;
    if (bOsci)
    {
        const double h = (iDivisions / 2) * 0.5;
        if (iDirection != VIEWER_DIRECTION_BACKWARD && GetLineRange(&m, &M, true, iRow, iDivisions, nullptr))
            if (const double r = excursion(m, M) / h; r > EPSILON)
                lfResult = r;
        if (iDirection != VIEWER_DIRECTION_FORWARD && GetLineRange(&m, &M, false, iRow, iDivisions, nullptr))
            lfResult = std::max(lfResult, excursion(m, M) / h);
    }
    else
    {
        if (!GetLineRange(&m, &M, iDirection != VIEWER_DIRECTION_BACKWARD, iRow, iDivisions, psSamples))
            return 0.0;
        const double r = excursion(m, M) / 0.4;
        lfResult = r > EPSILON ? r : 0.0;
    }
    return lfResult == EPSILON ? 0.0 : lfResult;
}

bool CViewerChannelSettings::IsValidChannel(const CChannelInput* pChannel)
{
    if (pChannel->IsAcquired())
        return true;
    const CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    return pViewers && pViewers->IsChannelShown(pChannel->GetName()) && pManager &&
           !pManager->IsLoadRequested();
}

void CViewerChannelSettings::ValidateChannel()
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return;
    if (!pManager->FindChannel(m_strChannelName))
        SetChannel(nullptr);
    if (const CChannelInput* pChannel = GetChannel(); pChannel && IsValidChannel(pChannel))
        return;
    for (int i = 0; i < pManager->GetChannelCount(); ++i)
        if (CChannelInput* pCandidate = pManager->GetInputChannel(i);
            pCandidate && IsValidChannel(pCandidate))
        {
            SetChannel(pCandidate);
            return;
        }
}

void CViewerChannelSettings::ReassignChannel()
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    m_pChannel.store(pManager
                         ? dynamic_cast<CChannelInput*>(pManager->GetChannelByName(m_strChannelName, true))
                         : nullptr);
    UpdateFactor();
}

CImageSTMAcquired* CViewerChannelSettings::GetForwardImage() const
{
    if (GetDirection() == VIEWER_DIRECTION_BACKWARD)
        return nullptr;
    return GetSlotImage(GetChannel(), true);
}

CImageSTMAcquired* CViewerChannelSettings::GetBackwardImage() const
{
    if (GetDirection() == VIEWER_DIRECTION_FORWARD)
        return nullptr;
    if (const CScanOptions* pOptions = GetScanOptions();
        pOptions && pOptions->m_iXScanMode == X_SCAN_ONLY_FORWARD)
        return nullptr;
    return GetSlotImage(GetChannel(), false);
}

void CViewerChannelSettings::Write(CParametersFile& file, const CString& strSection, int iSlotNumber) const
{
    CString strKey;
    strKey.Format("Channel %d", iSlotNumber);
    const int iDirection = GetDirection();
    file.SetString(strSection, strKey, m_strChannelName);
    file.SetString(strSection, strKey + " Unit", m_strUnit);
    file.SetBool(strSection, strKey + " Forward", iDirection != VIEWER_DIRECTION_BACKWARD);
    file.SetBool(strSection, strKey + " Backward", iDirection != VIEWER_DIRECTION_FORWARD);
    file.SetString(strSection, strKey + " Filter", m_strFilter);
    file.SetNumber(strSection, strKey + " Offset", m_lfOffset);
    file.SetNumber(strSection, strKey + " Range", m_lfRange);
    file.SetBool(strSection, strKey + " Visible", IsShown());
}

void CViewerChannelSettings::Read(CParametersFile& file, const CString& strSection, int iSlotNumber)
{
    CString strKey;
    strKey.Format("Channel %d", iSlotNumber);
    // A key neither file holds keeps the slot's own value: the first slot shown, ranges of 1. A
    // layout file over shipped defaults reads the defaults of the keys it lacks.
    const auto* pPair = dynamic_cast<const CIniFile*>(&file);
    const auto has = [&](const char* pszSuffix)
    {
        return file.HasKey(strSection, strKey + pszSuffix) ||
               (pPair && pPair->HasDefault(strSection, strKey + pszSuffix));
    };
    if (has(""))
    {
        const CString strName = file.GetString(strSection, strKey, "String", true);
        const CChannelsManagerInput* pManager = GetChannelsManagerInput();
        CChannelInput* pChannel =
            pManager ? dynamic_cast<CChannelInput*>(pManager->FindChannel(strName)) : nullptr;
        if (!pChannel)
            pChannel = FirstAcquiredChannel();
        SetChannel(pChannel);
        // With no channel at all the name stays, to bind the slot once the channels exist.
        if (!pChannel)
            m_strChannelName = strName;
    }
    if (has(" Unit"))
    {
        const CString strUnit = file.GetString(strSection, strKey + " Unit");
        const CChannelInput* pChannel = GetChannel();
        SetUnit(pChannel && !pChannel->HasUnit(strUnit) ? pChannel->GetUnitName() : strUnit);
    }
    if (has(" Forward") || has(" Backward"))
    {
        const bool bForward = has(" Forward") && file.GetBool(strSection, strKey + " Forward");
        const bool bBackward = has(" Backward") && file.GetBool(strSection, strKey + " Backward");
        SetDirection(bForward && bBackward ? VIEWER_DIRECTION_BOTH
                     : bBackward           ? VIEWER_DIRECTION_BACKWARD
                                           : VIEWER_DIRECTION_FORWARD);
    }
    if (has(" Filter"))
        m_strFilter = file.GetString(strSection, strKey + " Filter");
    if (has(" Offset"))
        m_lfOffset = file.GetNumber(strSection, strKey + " Offset");
    if (has(" Range"))
        m_lfRange = file.GetNumber(strSection, strKey + " Range");
    if (has(" Visible"))
        SetShown(file.GetBool(strSection, strKey + " Visible"));
}
