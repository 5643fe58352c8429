#pragma once

#include "data/ImageSpectroscopyImaging.h"

// A current-imaging tunnelling spectroscopy map: one current-voltage curve per pixel. Its data,
// file and computations are those of any spectroscopy map; older CITS files name some header
// fields differently, and the first read of such a field moves it to the generic key, so that a
// map once touched carries the same keys as any other. Its scanning mode is always "CITS". It has
// no class name of its own: the rest of the program tells it by its scanning mode.
class CImageCits : public CImageSpectroscopyImaging
{
public:
    static constexpr const char* KIND_LINE = "CITS Image file";
    static constexpr const char* KEY_POINTS_PER_IV = "Number of points per IV";
    static constexpr const char* KEY_CURRENT_AMPLITUDE = "Current Amplitude";
    static constexpr const char* SECTION_BIAS_LIST = "Current images bias list";

    CImageCits() = default;

    static CGraph* CreateObject();
    CImageSpectroscopyImaging* Clone() const override;

    // Drops every "Number of rows" and "Number of columns" a file may repeat first.
    void SetSize(int iRows, int iColumns) override;
    // The older count when present, moved to the generic key; a count outside 1 .. 4096 is
    // answered as it stands and not stored, so that a reader refuses it.
    int GetNumberOfPointsPerRamp() const override;
    BOOL SetNumberOfPointsPerRamp(int iPoints) override;
    CMeasure GetSpectroscopyAmplitude() const override;
    void SetSpectroscopyAmplitude(const CMeasure& amplitude) override;
    CMeasure GetRampValue(int iIndex) const override;
    void SetRampValue(int iIndex, const CMeasure& value) override;
    CString GetScanningMode() const override;
    // The bias on X ("V[#x]"), the current on Y ("I[#y]").
    void SetCurveAxes(CCurve* pCurve) const override;

private:
    // The getters convert the header as they read it: the map is never a constant object, only
    // seen through a constant path.
    CImageCits* Converting() const { return const_cast<CImageCits*>(this); }
};
