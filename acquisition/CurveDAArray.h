#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/win/String.h"

class CChannel;
class CCurve;
class CCurveAcqSettings;
class CCurveIV;
class CFZDAData;

// Channel slots of an acquired curve: the 24 sample buffers, then the virtual channels.
inline constexpr int CURVE_DA_CHANNELS = 29;
// Data indices 72 to 76 of a display view name the virtual slots 25 to 29.
inline constexpr int CURVE_DA_FIRST_VIRTUAL_INDEX = 72;
inline constexpr int CURVE_DA_FIRST_VIRTUAL_SLOT = 25;

// The samples of the latest run of one curve kind, per curve, direction and channel, as floats:
// rows 0 to C - 1 hold the curves and row C the average the curve view writes; the IV data hold
// per row V + 1 IV slots (slot V an extra one beside the acquired ones). Positions outside the
// arrays are ignored when stored and read as 0.
class CCurveDAArray
{
public:
    // Where StoreCurve puts each value: SetForwardValue or SetBackwardValue.
    using StoreValue_t = void (CCurveDAArray::*)(int iRow, int iChannel, int iPoint, float fValue);

    CCurveDAArray(CCurveAcqSettings* pSettings, const CString& strKind);
    CCurveDAArray(const CCurveDAArray&) = delete;
    CCurveDAArray& operator=(const CCurveDAArray&) = delete;

    // Remakes what the sizes change (a new number of curves also sets every histogram flag and
    // both directions); equal sizes keep the data. False, the arrays emptied, without memory.
    bool Allocate(int iCurves, int iPoints);
    // The IV data for the rows; the backward ones only with bBackward.
    bool AllocateIV(int iRows, int iIVPerPoint, int iIVPoints, bool bBackward);

    void SetForwardValue(int iRow, int iChannel, int iPoint, float fValue);
    void SetBackwardValue(int iRow, int iChannel, int iPoint, float fValue);
    void SetIVForwardValue(int iRow, int iIV, int iPoint, float fValue);
    void SetIVBackwardValue(int iRow, int iIV, int iPoint, float fValue);
    float GetValue(int iRow, int iChannel, int iPoint) const;
    float GetBackwardValue(int iRow, int iChannel, int iPoint) const;
    float GetIVValue(int iRow, int iIV, int iPoint) const;
    float GetIVBackwardValue(int iRow, int iIV, int iPoint) const;

    // One curve of the run's sample buffers into row iRow: buffer k of the settings as channel k
    // (0 to 23), point by point up to the points per curve; the virtual slots 24 to 28 as zeros
    // while no virtual channel can be computed from its sources. Nothing without the settings.
    void StoreCurve(int iRow, const CCurveAcqSettings* pSettings, StoreValue_t pfnStore);

    // Builders of display curves (CurveDAArrayBuilders.cpp), through the kind's display data;
    // nothing is built without it. One line of view iView's curve from row iRow (-1 the mean of
    // the curves over the points each has) with the ramp from lfStart over lfRange (bLoop: the
    // four-segment loop of a field sweep from 0); both give the X reached after the last point.
    double BuildForwardCurve(int iView, int iRow, CCurve* pCurve, double lfStart, double lfRange, int iLine,
                             bool bLoop);
    double BuildBackwardCurve(int iView, int iRow, CCurve* pCurve, double lfStart, double lfRange, int iLine);
    // View iView's curve of curve iCurve (from 0; -1 the average, -2 every curve as its own lines),
    // its units and, unless only its values are asked for, its header.
    void BuildCurve(int iView, int iCurve, CCurve* pCurve, int iLine, bool bHeader = true);
    int BuildAllViews(int iCurve, int iLine);
    // IV curve iIV of row iRow (-1 the mean over the IV curves or the rows); FZ and IZ runs.
    void BuildIVCurve(int iRow, int iIV, CCurveIV* pCurve, bool bDerivate);
    void BuildSelectedIVCurve(int iRow, int iIV, bool bDerivate);
    // The acquisition header of a built curve of the run (number 0 the average). Its comments are
    // those a save in progress took, else the acquisition comments read without taking them, so
    // that a display refresh leaves them for the next save.
    void FillCurveHeader(CCurve* pCurve, int iCurveNumber, CChannel* pChannel);
    // While a save runs, the comments it took once for all its files; none after it.
    void SetSaveComments(std::optional<CString> strComments) { m_optSaveComments = std::move(strComments); }
    const std::optional<CString>& GetSaveComments() const { return m_optSaveComments; }
    // Line iLine's X values rewritten as the parabola through the measured X against the ramp.
    void WriteCalibratedValues(CCurve* pCurve, int iView, int iLine, const std::vector<double>& arrRamp,
                               const std::vector<double>& arrMeasured, bool bSubtractOffset);

    // Adds into the classes (floor((v - minimum) / (maximum - minimum) x classes), the maximum in
    // the last) the samples v of view iView's channel, in the view's unit, that lie between the
    // minimum and the maximum: over the run's curves marked for the histogram, in each direction
    // acquired and chosen for it. False without the display data or for an empty range.
    bool CountView(int iView, double lfMinimum, double lfMaximum, int nClasses, int* pCounts);

    bool IsUsedForHistogram(int i) const;
    void SetUsedForHistogram(int i, bool bUsed);
    // d 0 forward, 1 backward.
    bool IsHistogramDirection(int d) const;
    void SetHistogramDirection(int d, bool bUsed);

    bool IsFZ() const;
    bool IsIZ() const;
    bool IsIV() const;
    bool IsZV() const;
    bool IsGC() const;
    CFZDAData* GetCurveDAData() const;
    // The names of the virtual types 25 to 29; empty for any other type.
    static CString GetVirtualChannelName(int iType);

    CCurveAcqSettings* GetSettings() const { return m_pSettings; }
    int GetNumberOfCurves() const { return m_iCurves; }
    int GetNumberOfPoints() const { return m_iPoints; }
    int GetNumberOfIVRows() const { return m_iIVRows; }
    int GetNumberOfIVsPerPoint() const { return m_iIVPerPoint; }
    int GetNumberOfIVPoints() const { return m_iIVPoints; }

private:
    std::optional<CString> m_optSaveComments;
    // The place of (row, channel, point) in the curve data, -1 outside.
    long long CurveIndex(int iRow, int iChannel, int iPoint) const;
    long long IVIndex(int iRow, int iIV, int iPoint) const;
    int KindNumber() const;
    // The mean of a slot at a point over the curves that hold it, or the value of one row.
    float RowValue(bool bForward, int iRow, int iSlot, int iPoint) const;
    // The stored points of one slot of a curve, in order (GetNumberOfPoints of them); null for the
    // average row and outside the arrays.
    const float* RowData(bool bForward, int iRow, int iSlot) const;
    // RowValue read from the slot's stored points where they hold the point.
    float RowValueFrom(const float* pRow, bool bForward, int iRow, int iSlot, int iPoint) const
    {
        return pRow && iPoint >= 0 && iPoint < m_iPoints ? pRow[iPoint]
                                                         : RowValue(bForward, iRow, iSlot, iPoint);
    }
    float IVRowValue(bool bForward, int iRow, int iIV, int iPoint) const;
    // The curves' X unit of a view.
    CString XUnit(int iView) const;

    int m_iIVRows = 0;
    int m_iPoints = 0;
    int m_iCurves = 0;
    int m_iIVPerPoint = 0;
    int m_iIVPoints = 0;
    bool m_bIVBackward = false;
    std::vector<unsigned char> m_arrHistogram;
    unsigned char m_arrHistogramDirections[2] = {1, 1};
    std::vector<float> m_arrForward;
    std::vector<float> m_arrBackward;
    std::vector<float> m_arrIVForward;
    std::vector<float> m_arrIVBackward;
    CString m_strKind;
    CCurveAcqSettings* m_pSettings;
};
