#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/win/Rect.h"

class CCurve;
class CCurveProfile;

// The amplitude spectrum of a curve's first line, drawn as a green polyline over its first half,
// with a white marker the user places by clicking; with "Find Maximum" the marker snaps to the
// largest amplitude within 10 pixels and a small tracking rectangle follows the mouse.
class CButtonInfoCurveProfile : public CButton
{
public:
    static constexpr int SNAP_PIXELS = 10;

    CButtonInfoCurveProfile();
    ~CButtonInfoCurveProfile() override;

    // The spectrum of the line less its average; fewer than 2 points give no spectrum.
    void SetCurve(const CCurve* pCurve, double lfAverage);
    void SetFindMaximum(bool bOn);
    int GetCount() const { return static_cast<int>(m_arrAmplitude.size()); }
    // The shown half: n / 2 amplitudes.
    int GetHalf() const { return GetCount() / 2; }
    double GetAmplitude(int i) const { return m_arrAmplitude[i]; }
    double GetLargest() const { return m_lfLargest; }
    double GetSmallest() const { return m_lfSmallest; }
    int GetMarker() const { return m_iMarker; }
    // The X extent of the line, Xmax - Xmin: spatial frequencies are i / extent.
    double GetExtent() const { return m_lfExtent; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int STATE_NONE = -1;
    static constexpr int STATE_FULL = 0;
    static constexpr int STATE_TRACK = 2;

    void ShowReadouts(int iWidth) const;

    std::unique_ptr<CCurveProfile> m_pCurve;
    std::vector<double> m_arrReal;
    std::vector<double> m_arrImaginary;
    std::vector<double> m_arrAmplitude;
    double m_lfLargest = 0.0;
    double m_lfSmallest = 0.0;
    double m_lfExtent = 0.0;
    int m_iMarker = 0;
    bool m_bFindMaximum = false;
    int m_iState = STATE_FULL;
    CRect m_rcTrack;
    CRect m_rcPreviousTrack;
    bool m_bPreviousTrackShown = false;
};
