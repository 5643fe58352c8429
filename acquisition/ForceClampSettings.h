#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "acquisition/ForceClampCurveGroup.h"
#include "acquisition/ForceClampInterval.h"
#include "platform/win/String.h"

// What a force-clamp run needs: the initial stage, the set-point programme of intervals, the
// controller to clamp with, in place or at the acquisition points, and the curves acquired so
// far, which it owns. Its owner registers it (SetForceClampSettings); the DSP thread runs from it.
class CForceClampSettings
{
public:
    // One constant interval of 0 for 100 ms, unit "V", one curve; the feedback's P and I and the
    // topography set point in volts when they exist.
    CForceClampSettings();
    virtual ~CForceClampSettings() = default;
    CForceClampSettings(const CForceClampSettings&) = delete;
    CForceClampSettings& operator=(const CForceClampSettings&) = delete;

    int GetNumberOfIntervals() const { return static_cast<int>(m_arrIntervals.size()); }
    // A default interval for an index outside the list.
    CForceClampInterval GetInterval(int iIndex) const;
    // Nothing for an index outside the list.
    void SetInterval(int iIndex, const CForceClampInterval& interval);
    // At 0 to the count (the count appends); any other index changes nothing (logged).
    void InsertInterval(int iIndex, const CForceClampInterval& interval);
    // Nothing for an index outside the list (logged).
    void RemoveInterval(int iIndex);
    // The offset (in volts of the feedback input) added to both set points of every interval, in
    // the set-point unit; without the feedback's input channel a unit other than "V" changes nothing.
    void ShiftSetPoints(double lfOffset);
    // ms: the intervals' times, and with the initial stage's.
    std::int64_t GetTotalIntervalTime() const;
    std::int64_t GetProgrammeTime() const;

    // The general values and the intervals written to a parameters file through a temporary file;
    // false when it could not be written, the old file then untouched.
    bool SaveIntervals(const CString& strPath) const;
    // The file's values and intervals; false, and nothing changed, when it cannot be read. The
    // intervals are read while their sections follow one another, at most the count the file
    // gives; a file without any gets the default one.
    bool LoadIntervals(const CString& strPath);

    // m_iNumberOfCurves, or with the acquisition points the number of points of the main channel
    // viewer's list (0 without one).
    int GetNumberOfCurvesToAcquire() const;

    // The settings take the group.
    void AddCurveGroup(std::unique_ptr<CForceClampCurveGroup> pGroup);
    int GetNumberOfCurveGroups() const { return static_cast<int>(m_arrCurveGroups.size()); }
    // Null for a group or curve index out of range.
    CCurveForceClamp* GetCurve(int iGroup, int iCurve) const;
    CCurveForceClamp* GetLastGroupCurve(int iCurve) const
    {
        return GetCurve(GetNumberOfCurveGroups() - 1, iCurve);
    }
    // iCount records of two 16-bit words, the normal force then Z, to the last group; nothing
    // without a group.
    void AppendData(const short* psRecords, int iCount);
    void DeleteCurveGroups() { m_arrCurveGroups.clear(); }

    CString GetSetPointUnit() const { return m_strSetPointUnit; }
    void SetSetPointUnit(const CString& strUnit) { m_strSetPointUnit = strUnit; }

    int m_iNumberOfCurves = 1;
    int m_iInitialTime = 0;
    double m_lfInitialSetPoint = 0.0;
    double m_lfFeedbackP = 0.0;
    double m_lfFeedbackI = 0.0;
    // Divides the step count of every interval.
    int m_iSamplesPerStep = 1;
    bool m_bUseAcquisitionPoints = false;

private:
    std::vector<std::unique_ptr<CForceClampCurveGroup>> m_arrCurveGroups;
    CString m_strSetPointUnit = "V";
    std::vector<CForceClampInterval> m_arrIntervals;
};
