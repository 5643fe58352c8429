#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/CustomTabCtrl.h"
#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "view/ButtonLattice.h"

class CDialogCLScanCalibrationTabCtrl;
class CGraphicLayer;
class CGraphicLayerLattice;
class CImageSTM;
class CSTMView;

// "Closed loop scanner calibration": from images of a grating of known pitch, scanned with the
// position sensors on, the piezo and sensor calibrations, the gains, couplings and offsets of a
// closed-loop scanner. Each of the two sets (forward and backward scans) has its topography, whose
// lattice vectors are suggested from its autocorrelation, refined, or marked by hand on the
// lattice preview; the pitches they span give the scan's size. With both sets complete every
// result is their mean. Nothing is saved. Lattice points are pixels of the topography's grid, x
// from the left and y from the top of the picture. GUI thread only.
class CDialogCLScanCalibration : public CDialogResizing
{
public:
    static constexpr int CLSCAN_RELOAD = 15;
    static constexpr int SETS = 2;
    static constexpr UINT WM_CLSCAN_SET_CHANGED = WM_APP + 0xE3;
    static constexpr const char* TITLE = "Closed loop scanner calibration";
    static constexpr const char* MESSAGE_NOT_ENOUGH_IMAGES = "There are not enough images to do the process";
    static constexpr const char* MESSAGE_NO_TOPOGRAPHY = "There is not a topography image loaded";
    static constexpr double ANGLE_PI = 3.1415927;

    explicit CDialogCLScanCalibration(CSTMView* pSourceView);
    ~CDialogCLScanCalibration() override;
    CDialogCLScanCalibration(const CDialogCLScanCalibration&) = delete;
    CDialogCLScanCalibration& operator=(const CDialogCLScanCalibration&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogCLScanCalibration"; }

    CSTMView* GetSourceView() const { return m_pSourceView; }
    bool IsQuiet() const { return m_bQuiet; }
    int GetCurrentSet() const { return m_iCurrentSet; }
    CDialogCLScanCalibrationTabCtrl* GetPage(int iSet) const;
    CButtonLattice& GetLatticeButton() { return m_buttonLattice; }
    CImageSTM* GetLatticeImage(int iSet) const { return m_apLatticeImage[Set(iSet)].get(); }
    CImageSTM* GetSelfCorrelation(int iSet) const { return m_apSelfCorrelation[Set(iSet)].get(); }
    CGraphicLayerLattice* GetLatticeLayer(int iSet) const { return m_apLatticeLayer[Set(iSet)]; }

    // Rebuilds the set from its page's topography (CLSCAN_RELOAD) or only shows its image.
    void LoadSet(int iSet, int iMode);
    void SuggestVectors(int iSet);
    // The origin and the two vector ends (display column, row from the top) from the peaks of the
    // image; false when fewer than 7 peaks or no second direction was found.
    static bool FindLatticeVectors(const CImageSTM& image, CPoint* pOrigin, CPoint* pV1, CPoint* pV2);
    // The current set's lattice from three grid points.
    void SetLatticeFromPoints(double ox, double oy, double x1, double y1, double x2, double y2);
    void OptimizeVectors();
    void OnLatticeVectorsMarked();
    // Moves V1 (0 or 2) or V2 (1 or 3) to the typed length and angle.
    void UpdateLatticeFromParameters(int iWhich);
    void UpdateSizesFromLattice();
    // False, nothing changed, while Set 1 lacks an image.
    bool CalculateResults();

    // The current set's parameters.
    int GetGridStep() const { return m_anGridStep[m_iCurrentSet]; }
    double GetModuleA(int iVector) const { return m_adModuleA[m_iCurrentSet][Vector(iVector)]; }
    int GetModuleB(int iVector) const { return m_anModuleB[m_iCurrentSet][Vector(iVector)]; }
    double GetTotal(int iVector) const { return m_adTotal[m_iCurrentSet][Vector(iVector)]; }
    double GetAngle(int iVector) const { return m_adAngle[m_iCurrentSet][Vector(iVector)]; }
    // The results as last calculated.
    const CMeasure& GetPiezoX() const { return m_measPiezoX; }
    const CMeasure& GetPiezoY() const { return m_measPiezoY; }
    const CMeasure& GetSensorX() const { return m_measSensorX; }
    const CMeasure& GetSensorY() const { return m_measSensorY; }
    const CMeasure& GetXg() const { return m_measXg; }
    const CMeasure& GetYg() const { return m_measYg; }
    double GetX0() const { return m_dX0; }
    double GetY0() const { return m_dY0; }
    double GetCouplingXinY() const { return m_dCouplingXinY; }
    double GetCouplingYinX() const { return m_dCouplingYinX; }
    double GetFastSlowRatio() const { return m_dFastSlowRatio; }
    // c0 ... c3 of the X scan's cubic, as the hidden text shows them.
    CString GetNonLinearityText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCalculateResults();
    void OnTopography();
    void OnSelfCorrelation();
    void OnSuggest();
    void OnDrawVectors();
    void OnOptimizeVectors();
    LRESULT OnTabPageChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnVectorsMarked(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Edit_t
    {
        int nID;
        const char* pszName;
        int nDecimals;
        bool bEditable;
        double lfMinimum;
        double lfMaximum;
    };
    static int Set(int iSet) { return iSet == 1 ? 1 : 0; }
    static int Vector(int iVector) { return iVector == 1 ? 1 : 0; }
    CNumericEdit* Edit(int nID);
    CImageSTM* ShownImage(int iSet) const;
    // The shown image to the set's layers and the preview.
    void ShowSetImage(int iSet);
    void ShowParameters();
    void ShowResults();
    // The window search of the lattice preview on the self-correlation image.
    CPoint FindExtremumInWindow(const CImageSTM& image, CPoint point, int iHalf) const;
    // The lattice layer's relative points and vector lengths from its grid points.
    void UpdateLayerFromPoints(CGraphicLayerLattice* pLayer, const CImageSTM& image) const;
    void DeleteSetLayers(int iSet, bool bLatticeToo);
    double LatticeScale(const CImageSTM& image) const;
    void ComputeNonLinearity(bool bTwoSets);

    CSTMView* m_pSourceView;
    int m_iCurrentSet = 0;
    bool m_bQuiet = true;
    CCustomTabCtrl m_tabs;
    CButtonLattice m_buttonLattice;
    std::array<CDialogCLScanCalibrationTabCtrl*, SETS> m_apPages = {};
    std::array<std::unique_ptr<CImageSTM>, SETS> m_apLatticeImage;
    std::array<std::unique_ptr<CImageSTM>, SETS> m_apSelfCorrelation;
    std::array<std::unique_ptr<CImageSTM>, SETS> m_apVectorSearchImage;
    std::array<CArray<CGraphicLayer*>, SETS> m_aLayers;
    std::array<CGraphicLayerLattice*, SETS> m_apLatticeLayer = {};
    std::array<bool, SETS> m_abShowSelfCorrelation = {};
    std::array<int, SETS> m_anGridStep = {3000, 3000};
    std::array<std::array<double, 2>, SETS> m_adModuleA = {{{1.0, 1.0}, {1.0, 1.0}}};
    std::array<std::array<int, 2>, SETS> m_anModuleB = {{{1, 1}, {1, 1}}};
    std::array<std::array<double, 2>, SETS> m_adTotal = {{{1.0, 1.0}, {1.0, 1.0}}};
    std::array<std::array<double, 2>, SETS> m_adAngle = {};
    CMeasure m_measPiezoX;
    CMeasure m_measPiezoY;
    CMeasure m_measSensorX;
    CMeasure m_measSensorY;
    CMeasure m_measXg;
    CMeasure m_measYg;
    double m_dX0 = 0.0;
    double m_dY0 = 0.0;
    double m_dCouplingXinY = 0.0;
    double m_dCouplingYinX = 0.0;
    double m_dFastSlowRatio = 0.0;
    std::array<double, 4> m_adCubic = {};
    std::vector<std::unique_ptr<CNumericEdit>> m_arrEdits;
};
