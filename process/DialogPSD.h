#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

class CCurve;
class CGraph;
class CNumericEdit;

// "Power Spectral Density": the PSD of a height profile on log-log axes with a straight-line fit,
// the total RMS roughness it implies and the RMS between two cursors set with the mouse or typed
// into the fit limits; it opens the shown curve as a curve window. The PSD comes either from a
// curve's first line or ready made (the 2D FFT filter's radial spectrum, integrated then as an
// isotropic two-dimensional spectrum). The source stays the caller's. GUI thread only.
class CDialogPSD : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Power Spectral Density";
    static constexpr const char* MESSAGE_TOO_FEW_POINTS =
        "The power spectral density needs a profile of at least 4 points over a non-zero X range.";
    static constexpr const char* MESSAGE_NO_SPECTRUM =
        "The image is too small for a power spectral density: its spectrum has fewer than 2 points.";
    static constexpr const char* STATUS_CLIP = "Use mouse buttons to clip regions within the plot";
    static constexpr const char* KEY_TOTAL_RMS = "Total RMS";
    static constexpr const char* KEY_SLOPE = "Slope";
    static constexpr int MIN_POINTS = 4;

    // The source gives the title and the height unit of the RMS (a curve's Y range, an image's
    // Z amplitude).
    CDialogPSD(const CGraph* pSource, CWnd* pParent);
    ~CDialogPSD() override;

    const char* GetRuntimeClassName() const override { return "CDialogPSD"; }

    // The curve process's way in, once it has asked about heights that are not lengths: the PSD
    // of the curve's first line and the modal run. The dialog's result, IDCANCEL when nothing
    // was shown.
    static int RunForCurve(const CCurve* pCurve, CWnd* pParent);
    // The 2D FFT filter's way in: its ready spectrum (null when it could make none) set up and
    // run modally, or MESSAGE_NO_SPECTRUM and IDCANCEL when there is nothing to show.
    static int RunForPsd(const CCurve* pPsd, bool bTwoDimensional, const CGraph* pSource, CWnd* pParent);

    // The one-dimensional PSD of the curve's first line, then the common set-up; FALSE (logged)
    // with fewer than MIN_POINTS points or a zero X range.
    BOOL ComputeFromCurve(const CCurve* pCurve);
    // The common set-up from a ready PSD of two lines (line 0 the density over k): a radial
    // (two-dimensional, isotropic) spectrum, or one of profiles, integrates as such.
    BOOL SetUpFromPsd(const CCurve* pPsd, bool bTwoDimensional);
    // The RMS over the points [iFirst, iEnd) of a PSD curve.
    static double Rms(const CCurve& psd, int iFirst, int iEnd, bool bTwoDimensional);

    CCurve* GetPsdCurve() const { return m_pPsdCurve.get(); }
    CCurve* GetLogCurve() const { return m_pLogCurve.get(); }
    CCurve* GetDisplayedCurve() const { return m_pDisplayed; }
    bool IsLogMode() const { return m_bLogMode; }
    bool IsTwoDimensional() const { return m_bTwoDimensional; }
    double GetSlope() const { return m_lfSlope; }
    CMeasure GetTotalRms() const { return m_measTotalRms; }
    double GetCursor(int iWhich) const { return iWhich == 0 ? m_lfCursor1 : m_lfCursor2; }
    CCurveButtonPreviewWithTools& GetPlot() { return m_plot; }

    // The handlers' work, public for the tests that drive the dialog.
    void OnLinearFit();
    void OnToggleScales();
    void OnCreateWindow();
    void OnCloseWindow();
    void OnComments();
    void OnFullInfo();
    // A typed fit limit: cursor iWhich (0, 1) takes the value and its marker follows.
    void SetCursorFromField(int iWhich, double lfValue);
    // The plot's marker iWhich placed by a click becomes the cursor.
    void TakeMarker(int iWhich);
    // The RMS between the plot's markers, as pane 3 shows it.
    double GetRmsBetweenCursors() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    LRESULT OnFirstPoint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSecondPoint(WPARAM wParam, LPARAM lParam);
    LRESULT OnFieldConfirmed(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FitLine(int iFirst, int iEnd, bool bCap);
    void UpdateReadouts();
    void UpdateCursorReadouts();
    void ClearStatusPanes();
    void SetStatusPane(int iPane, const CString& text);
    double SplineAt(double x) const;
    // The PSD point of a point of the displayed curve.
    int PsdIndex(int iDisplayed) const;
    int IndexNotBelow(const CCurve& curve, double x, int iFrom) const;

    const CGraph* m_pSource;
    CString m_strHeightUnit;
    std::unique_ptr<CCurve> m_pPsdCurve;
    std::unique_ptr<CCurve> m_pLogCurve;
    CCurve* m_pDisplayed = nullptr;
    bool m_bLogMode = true;
    bool m_bTwoDimensional = true;
    // 1-based second-derivative tables of the PSD's and the log curve's line 0.
    std::vector<double> m_arrPsdSpline;
    std::vector<double> m_arrLogSpline;
    // The PSD point behind each log point (points without a logarithm are left out).
    std::vector<int> m_arrLogToPsd;
    double m_lfCursor1 = -1.0;
    double m_lfCursor2 = -1.0;
    double m_lfSlope = 0.0;
    double m_lfIntercept = 0.0;
    CMeasure m_measTotalRms;
    CString m_strCommentLine;
    std::unique_ptr<CNumericEdit> m_pMinEdit;
    std::unique_ptr<CNumericEdit> m_pMaxEdit;
    CCurveButtonPreviewWithTools m_plot;
};
