#include "acquisition/ForceClampSettings.h"

#include <algorithm>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "foundation/Logger.h"
#include "foundation/ParametersFile.h"
#include "foundation/Rounding.h"

namespace
{
constexpr char GENERAL[] = "General";
constexpr char KEY_INTERVALS[] = "Number of intervals";
constexpr char KEY_UNIT[] = "SetPoint unit";
constexpr char KEY_INITIAL_TIME[] = "Initial Time";
constexpr char KEY_INITIAL_SET_POINT[] = "Initial SetPoint";
constexpr char KEY_CURVES[] = "Number of curves";
constexpr char KEY_P[] = "Feedback P";
constexpr char KEY_I[] = "Feedback I";
constexpr char KEY_POINTS[] = "Use Acquisition Points";
constexpr char KEY_TYPE[] = "Type";
constexpr char KEY_FINAL_SET_POINT[] = "Final SetPoint";
constexpr char KEY_TIME[] = "Time";
constexpr char TYPE_CONSTANT[] = "Constant";
constexpr char TYPE_RAMP[] = "Ramp";

CString IntervalSection(int i)
{
    CString strSection;
    strSection.Format("Interval %d", i);
    return strSection;
}

// A number of the file as an int: truncated, held to the int range.
int ReadInt(CParametersFile& file, const CString& strSection, const CString& strKey)
{
    return SaturateToInt(file.GetNumber(strSection, strKey));
}

// A time of the file in ms; one below 0 means nothing to a board and is read as 0 (logged).
int ReadTime(CParametersFile& file, const CString& strSection, const CString& strKey)
{
    const int iTime = ReadInt(file, strSection, strKey);
    if (iTime >= 0)
        return iTime;
    LogMessage("[CForceClampSettings::LoadIntervals] \"" + strKey + "\" of \"" + strSection +
               "\" is below 0: read as 0");
    return 0;
}
} // namespace

CForceClampSettings::CForceClampSettings() : m_arrIntervals{CForceClampInterval(0.0, 100)}
{
    if (const CTopo* pTopo = GetTopo())
        m_lfInitialSetPoint = pTopo->GetSetPointMeasure().GetValue("V");
    if (const CFeedback* pFeedback = GetFeedback())
    {
        m_lfFeedbackP = pFeedback->m_lfP;
        m_lfFeedbackI = pFeedback->m_lfI;
    }
}

CForceClampInterval CForceClampSettings::GetInterval(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetNumberOfIntervals() ? m_arrIntervals[static_cast<std::size_t>(iIndex)]
                                                          : CForceClampInterval();
}

void CForceClampSettings::SetInterval(int iIndex, const CForceClampInterval& interval)
{
    if (iIndex >= 0 && iIndex < GetNumberOfIntervals())
        m_arrIntervals[static_cast<std::size_t>(iIndex)] = interval;
}

void CForceClampSettings::InsertInterval(int iIndex, const CForceClampInterval& interval)
{
    if (iIndex < 0 || iIndex > GetNumberOfIntervals())
    {
        LogMessage("[CForceClampSettings::InsertInterval] No interval %d of %d: nothing inserted", iIndex,
                   GetNumberOfIntervals());
        return;
    }
    m_arrIntervals.insert(m_arrIntervals.begin() + iIndex, interval);
}

void CForceClampSettings::RemoveInterval(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetNumberOfIntervals())
    {
        LogMessage("[CForceClampSettings::RemoveInterval] No interval %d of %d: nothing removed", iIndex,
                   GetNumberOfIntervals());
        return;
    }
    m_arrIntervals.erase(m_arrIntervals.begin() + iIndex);
}

void CForceClampSettings::ShiftSetPoints(double lfOffset)
{
    double lfShift = lfOffset;
    if (m_strSetPointUnit != "V")
    {
        const CMicro* pMicro = GetMicro();
        const CFeedback* pFeedback = GetFeedback();
        const CChannel* pChannel = pFeedback ? pFeedback->m_pChannel.load() : nullptr;
        if (!pMicro || !pChannel)
        {
            LogMessage(
                "[CForceClampSettings::ShiftSetPoints] No feedback channel to shift the set points in " +
                m_strSetPointUnit);
            return;
        }
        lfShift = pMicro->ConvertToDSPUnits(lfOffset, m_strSetPointUnit, GetInputGain(), pChannel);
    }
    for (CForceClampInterval& interval : m_arrIntervals)
    {
        interval.m_lfInitialSetPoint += lfShift;
        interval.m_lfFinalSetPoint += lfShift;
    }
}

std::int64_t CForceClampSettings::GetTotalIntervalTime() const
{
    std::int64_t iTotal = 0;
    for (const CForceClampInterval& interval : m_arrIntervals)
        iTotal += interval.m_iTime;
    return iTotal;
}

std::int64_t CForceClampSettings::GetProgrammeTime() const
{
    return static_cast<std::int64_t>(m_iInitialTime) + GetTotalIntervalTime();
}

bool CForceClampSettings::SaveIntervals(const CString& strPath) const
{
    CParametersFile file;
    file.SetInt(GENERAL, KEY_INTERVALS, GetNumberOfIntervals());
    file.SetString(GENERAL, KEY_UNIT, m_strSetPointUnit);
    file.SetInt(GENERAL, KEY_INITIAL_TIME, m_iInitialTime);
    file.SetNumber(GENERAL, KEY_INITIAL_SET_POINT, m_lfInitialSetPoint);
    file.SetInt(GENERAL, KEY_CURVES, m_iNumberOfCurves);
    file.SetNumber(GENERAL, KEY_P, m_lfFeedbackP);
    file.SetNumber(GENERAL, KEY_I, m_lfFeedbackI);
    file.SetBool(GENERAL, KEY_POINTS, m_bUseAcquisitionPoints);
    for (int i = 0; i < GetNumberOfIntervals(); ++i)
    {
        const CForceClampInterval& interval = m_arrIntervals[static_cast<std::size_t>(i)];
        const CString strSection = IntervalSection(i);
        file.SetString(strSection, KEY_TYPE, interval.m_bConstant ? TYPE_CONSTANT : TYPE_RAMP);
        file.SetNumber(strSection, KEY_INITIAL_SET_POINT, interval.m_lfInitialSetPoint);
        file.SetNumber(strSection, KEY_FINAL_SET_POINT, interval.m_lfFinalSetPoint);
        file.SetInt(strSection, KEY_TIME, interval.m_iTime);
    }
    if (file.SaveToFile(strPath) > 0)
        return true;
    LogMessage("[CForceClampSettings::SaveIntervals] The intervals could not be written to " + strPath);
    return false;
}

bool CForceClampSettings::LoadIntervals(const CString& strPath)
{
    CParametersFile file;
    if (!file.ReadFromFile(strPath))
    {
        LogMessage("[CForceClampSettings::LoadIntervals] The intervals could not be read from " + strPath);
        return false;
    }
    const int iCount = std::max(ReadInt(file, GENERAL, KEY_INTERVALS), 0);
    m_strSetPointUnit = file.GetString(GENERAL, KEY_UNIT);
    m_iInitialTime = ReadTime(file, GENERAL, KEY_INITIAL_TIME);
    m_lfInitialSetPoint = file.GetNumber(GENERAL, KEY_INITIAL_SET_POINT);
    m_iNumberOfCurves = ReadInt(file, GENERAL, KEY_CURVES);
    m_lfFeedbackP = file.GetNumber(GENERAL, KEY_P);
    m_lfFeedbackI = file.GetNumber(GENERAL, KEY_I);
    m_bUseAcquisitionPoints = file.GetBool(GENERAL, KEY_POINTS);
    m_arrIntervals.clear();
    // A count beyond the sections there are reads only those: a damaged count allocates nothing.
    for (int i = 0; i < iCount && file.HasSection(IntervalSection(i)); ++i)
    {
        const CString strSection = IntervalSection(i);
        CForceClampInterval interval;
        interval.m_bConstant = file.GetString(strSection, KEY_TYPE) == TYPE_RAMP ? 0 : 1;
        interval.m_lfInitialSetPoint = file.GetNumber(strSection, KEY_INITIAL_SET_POINT);
        interval.m_lfFinalSetPoint = file.GetNumber(strSection, KEY_FINAL_SET_POINT);
        interval.m_iTime = ReadTime(file, strSection, KEY_TIME);
        m_arrIntervals.push_back(interval);
    }
    if (m_arrIntervals.empty())
        m_arrIntervals.emplace_back(0.0, 100);
    return true;
}

int CForceClampSettings::GetNumberOfCurvesToAcquire() const
{
    if (!m_bUseAcquisitionPoints)
        return m_iNumberOfCurves;
    const CAcquisitionPoints* pPoints = GetMainChannelViewerAcquisitionPoints();
    return pPoints ? pPoints->GetNumberOfPoints() : 0;
}

void CForceClampSettings::AddCurveGroup(std::unique_ptr<CForceClampCurveGroup> pGroup)
{
    if (pGroup)
        m_arrCurveGroups.push_back(std::move(pGroup));
}

CCurveForceClamp* CForceClampSettings::GetCurve(int iGroup, int iCurve) const
{
    return iGroup >= 0 && iGroup < GetNumberOfCurveGroups()
               ? m_arrCurveGroups[static_cast<std::size_t>(iGroup)]->GetCurve(iCurve)
               : nullptr;
}

void CForceClampSettings::AppendData(const short* psRecords, int iCount)
{
    CCurveForceClamp* pZ = GetLastGroupCurve(0);
    CCurveForceClamp* pForce = GetLastGroupCurve(1);
    if (!pZ || !pForce)
        return;
    pZ->AddSamples(psRecords, iCount, true);
    pForce->AddSamples(psRecords, iCount, false);
}
