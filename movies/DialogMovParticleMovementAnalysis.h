#pragma once

#include <memory>
#include <vector>

#include "data/ButtonPreview.h"
#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"
#include "view/CurveCrosshair.h"

class CCurve;
class CImageMovie;

// "Particle Movement Analysis": the positions of a particle followed through the frames of a
// movie, as fractions of the frame's width and height, one per measured frame, the last measured
// frame the movie's current one. Shows the mean movement per frame, plots the track y(x) or one
// of x(t), y(t), both, or the distance from the first position d(t), opens the plot as a curve
// window, and tells the movie window whether to measure on. A crosshair over the plot reads its
// points in the status bar. GUI thread only.
class CDialogMovParticleMovementAnalysis : public CZoltDialog
{
public:
    static constexpr int CONTINUE_EXIT = 0;
    static constexpr int CONTINUE_ADD_POINTS = 1;
    // The plots, in the order of the radio buttons.
    static constexpr int PLOT_Y_OF_X = 0;
    static constexpr int PLOT_X_OF_T = 1;
    static constexpr int PLOT_Y_OF_T = 2;
    static constexpr int PLOT_XY_OF_T = 3;
    static constexpr int PLOT_D_OF_T = 4;

    CDialogMovParticleMovementAnalysis(CImageMovie* pMovie, const std::vector<CRealPoint>& positions,
                                       CWnd* pParent);
    ~CDialogMovParticleMovementAnalysis() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovParticleMovementAnalysis"; }
    BOOL OnInitDialog() override;

    int GetContinueFlag() const { return m_iContinue; }
    const CString& GetAverageText() const { return m_strAverage; }
    const CString& GetFramesText() const { return m_strFrames; }
    // The distance between two positions in the X amplitude's unit.
    double GetDistance(int i, int j) const;
    // A new curve of the plot, or null.
    std::unique_ptr<CCurve> BuildCurve(int iPlot) const;
    const CCurve* GetShownCurve() const { return m_pCurve.get(); }
    void ShowPlot(int iPlot);
    void OnCreateWindow();
    // The crosshair at a point of the plot preview's client area.
    void TrackCrosshair(CPoint point) { m_crosshair.Track(&m_preview, m_pCurve.get(), point); }
    CPoint GetCrosshairPoint() const { return m_crosshair.GetPoint(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The acquisition time of the frame of position i, in seconds.
    double TimeOf(int i) const;

    CImageMovie* m_pMovie;
    std::vector<CRealPoint> m_arrPositions;
    std::unique_ptr<CCurve> m_pCurve;
    CButtonPreview m_preview;
    CCurveCrosshair m_crosshair;
    CString m_strAverage;
    CString m_strFrames;
    int m_iContinue = CONTINUE_EXIT;
};
