#pragma once

#include <memory>

#include "controls/ButtonVertical.h"
#include "controls/DialogResizing.h"
#include "view/ButtonInfoCurveProfile.h"

class CCurve;
class CCurveProfile;

// "Fourier Transform": the statistics of a curve's first line (average, maximum height,
// roughness, slope per point) beside its amplitude spectrum, whose peaks the user reads by
// clicking, and from which the spectrum opens as a curve of its own. The caller's curve is not
// changed.
class CDialogInfoCurveProfile : public CDialogResizing
{
public:
    static constexpr const char* MESSAGE_NO_DOCUMENT = "The new document could not be created.";

    CDialogInfoCurveProfile(const CCurve* pCurve, CWnd* pParent);
    ~CDialogInfoCurveProfile() override;

    const char* GetRuntimeClassName() const override { return "CDialogInfoCurveProfile"; }

    float GetAverage() const { return m_fAverage; }
    float GetMaximumHeight() const { return m_fMaximumHeight; }
    float GetRoughness() const { return m_fRoughness; }
    float GetAverageSlope() const { return m_fAverageSlope; }
    CButtonInfoCurveProfile& GetSpectrum() { return m_spectrum; }
    // The spectrum as a curve of n / 2 points over the inverse of the X unit; null under 2 points.
    CCurveProfile* MakeSpectrumCurve() const;

protected:
    BOOL OnInitDialog() override;
    void OnFindMaximum();
    void OnCreateWindow();
    void OnKillFocus(CWnd* pNewWnd);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CCurveProfile> m_pProfile;
    float m_fAverage = 0.0f;
    float m_fAverageSlope = 0.0f;
    float m_fMaximumHeight = 0.0f;
    float m_fRoughness = 0.0f;
    CButtonInfoCurveProfile m_spectrum;
    CButtonVertical m_verticalUnits;
    CButtonVertical m_verticalMaximum;
    CButtonVertical m_verticalMinimum;
    // The texts of the template's labels, which keep pointers to them.
    CString m_strAverageLabel;
    CString m_strMaximumLabel;
    CString m_strRoughnessLabel;
    CString m_strSlopeLabel;
    CString m_strXLabel;
};
