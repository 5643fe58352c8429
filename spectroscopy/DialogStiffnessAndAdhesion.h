#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "data/ButtonPreviewWithTools.h"
#include "platform/win/String.h"
#include "spectroscopy/ButtonStiffnessAndAdhesion.h"

class CCurveFZ;
class CImageSpectroscopyImaging;
class CImageSTM;

// "Stiffness & Adhesion": a force-volume data set (one force curve per pixel) turned into a
// stiffness map (the slope of a line fitted over a window of each pixel's curve) and an adhesion
// map (each curve's first point above its minimum). The user watches the average curve or one
// pixel's, sets the window automatically or by hand, and OK opens both maps. The dialog works on a
// copy of the data set.
class CDialogStiffnessAndAdhesion : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Stiffness & Adhesion";
    static constexpr const char* DIRECTION_WARNING = "Warning, Stiffness and Adhesion process:\nThis process "
                                                     "should be run in Backward FZ Curves\nin order "
                                                     "to get an adhesion map.";
    static constexpr const char* FLAT_RAMP_TEXT =
        "The ramp of this data set has no extent: no stiffness can be fitted.";
    static constexpr int POINT_AVERAGE = 0;
    static constexpr int POINT_USER = 1;
    static constexpr int WINDOW_AUTOMATIC = 0;
    static constexpr int WINDOW_USER = 1;

    CDialogStiffnessAndAdhesion(const CImageSpectroscopyImaging* pDataSet, CWnd* pParent);
    ~CDialogStiffnessAndAdhesion() override;

    const char* GetRuntimeClassName() const override { return "CDialogStiffnessAndAdhesion"; }

    // Whether the set can give maps: a copy, with a ramp of some extent.
    static bool CanRun(const CImageSpectroscopyImaging* pDataSet);
    // The direction warning's "Do not show again", for the rest of the run.
    static bool& DirectionWarningOff();

    const CCurveFZ* GetSelectedCurve() const { return m_pCurve.get(); }
    const CImageSTM* GetStiffnessMap() const { return m_pStiffness.get(); }
    const CImageSTM* GetAdhesionMap() const { return m_pAdhesion.get(); }
    double GetStart() const { return m_lfStart; }
    double GetLength() const { return m_lfLength; }
    int GetRow() const { return m_iRow; }
    int GetColumn() const { return m_iColumn; }
    CButtonStiffnessAndAdhesion& GetCurvePreview() { return m_previewCurve; }
    CButtonStiffnessAndAdhesion& GetTopographyPreview() { return m_previewTopography; }

    // A value typed into Start or Length and entered.
    void EnterStart(double lfStart);
    void EnterLength(double lfLength);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPointAverage();
    void OnPointUser();
    void OnWindowAutomatic();
    void OnWindowUser();
    LRESULT OnPreviewLeftClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewRightClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnDirectionWarning(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The ramp's X extent R and the curve's largest X.
    double Extent() const;
    double MaxX() const;
    // The X value at a fraction of the extent, from the smaller of the curve's first and last X:
    // where the curve preview draws a marker and where the fit takes it.
    double XAtFraction(double lfFraction) const;
    // The curve of the point mode: the average of every pixel or the chosen one; then its window.
    void BuildSelectedCurve();
    // A fresh stiffness map (and with bAdhesion adhesion map) from the current window.
    void ComputeMaps(bool bAdhesion);
    // Both edges of the window from Start and Length.
    void MoveMarkersFromFields();
    void SetStart(double lfStart);
    void SetLength(double lfLength);
    // Start from the second marker, Length from both.
    void StartFromSecondMarker();
    void LengthFromMarkers();
    void ShowField(CNumericColorEdit& field, double lfValue);
    void EnableGroup(const UINT* pIDs, int count, bool bEnable);
    void Redraw(CButtonPreview& preview);

    std::unique_ptr<CImageSpectroscopyImaging> m_pDataSet;
    std::unique_ptr<CCurveFZ> m_pCurve;
    std::unique_ptr<CImageSTM> m_pStiffness;
    std::unique_ptr<CImageSTM> m_pAdhesion;
    CButtonStiffnessAndAdhesion m_previewTopography;
    CButtonPreviewWithTools m_previewAdhesion;
    CButtonPreviewWithTools m_previewStiffness;
    CButtonStiffnessAndAdhesion m_previewCurve;
    CNumericColorEdit m_editRow;
    CNumericColorEdit m_editColumn;
    CNumericColorEdit m_editLength;
    CNumericColorEdit m_editStart;
    double m_lfStart = 0.0;
    double m_lfLength = 0.0;
    int m_iRow = 0;
    int m_iColumn = 0;
    int m_iPointMode = POINT_AVERAGE;
    int m_iWindowMode = WINDOW_AUTOMATIC;
};
