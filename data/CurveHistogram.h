#pragma once

#include "data/Curve.h"
#include "data/ImageHistogram.h"

class CFZDAData;
class CImageSTM;

// The number of events against a value; its lines are drawn as bars.
class CCurveHistogram : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "Histogram curve file";
    static constexpr const char* DEFAULT_X_UNIT = "nm";
    static constexpr const char* DEFAULT_Y_UNIT = "events";

    // Axis texts "Height[#x]" and "Number of #y".
    CCurveHistogram(CString xUnit, CString yUnit, int iDrawingKind);
    // A copy of any curve, its axis texts kept.
    explicit CCurveHistogram(const CCurve* pSource);
    // A copy of any curve with the X axis text "Height[#x]" and the given X unit.
    CCurveHistogram(const CCurve* pSource, CString xUnit);
    ~CCurveHistogram() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveHistogram"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveHistogram() const override { return true; }
    bool IsGenericCurve() const override { return false; }
    // Lines that a new size adds are drawn as bars too: the file readers size an empty histogram.
    BOOL SetSize(int iLines, int iPoints, bool bSetCounts) override;

    static constexpr const char* KEY_RMS_ROUGHNESS = "RMS Roughness";
    static constexpr const char* KEY_AVERAGE_HEIGHT = "Average height";
    static constexpr const char* KEY_PLANE_OFFSET = "Plane offset";
    // The roughness results, in "Miscellaneous" of the header.
    void SetStatistics(double lfRMSRoughness, double lfAverageHeight, double lfPlaneOffset);

private:
    // Every line drawn as bars, in the user and in the default colour settings.
    void DrawAsBars();
};

// Counts into count bins that the caller owns (as ComputeImageHistogram) the converted samples of
// the channel over every marked curve of an acquired curve set, from its second sample set with
// bSecondSet; the acquisition does the counting. FALSE with a log line without a curve set, bins
// or a range, or while no acquisition counts.
BOOL ComputeCurveSetHistogram(CFZDAData* pData, double a, double b, int* pBins, int count, bool bSecondSet,
                              int iChannel);
