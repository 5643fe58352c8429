#include "view/DialogCLScanCalibration.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include "controls/DialogLayout.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerLattice.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/Units.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/LogSink.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessMirrorImage.h"
#include "resources/Resource.h"
#include "view/DialogCLScanCalibrationTabCtrl.h"
#include "view/DialogLattice.h"
#include "view/STMView.h"

namespace
{
constexpr COLORREF V1_COLOUR = RGB(252, 40, 40);
constexpr COLORREF V2_COLOUR = RGB(0, 160, 252);
constexpr int OPTIMIZE_HALF_WINDOW = 7;
constexpr double CHANGE_DEAD_BAND = 0.01;
constexpr int PEAK_SEARCH_MINIMUM = 7;

// The edits of the dialog; the first nine are the current set's parameters.
struct EditRow_t
{
    int nID;
    const char* pszName;
    int nDecimals;
    bool bEditable;
    double lfMinimum;
    double lfMaximum;
    bool bHidden;
};
const EditRow_t EDITS[] = {
    {IDC_EDIT_CLSCAN_CAL_GRID_STEP, "Grid Step", 0, true, 1.0, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V1_MODULE_A, "V1 module A", 2, true, 0.01, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V1_MODULE_B, "V1 module B", 0, true, 1.0, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL, "V1 module TOTAL", 2, true, 0.01, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V1_ANGLE, "V1 angle", 2, true, -180.0, 360.0, false},
    {IDC_EDIT_CLSCAN_CAL_V2_MODULE_A, "V2 module A", 2, true, 0.01, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V2_MODULE_B, "V2 module B", 0, true, 1.0, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V2_MODULE_TOTAL, "V2 module TOTAL", 2, true, 0.01, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_V2_ANGLE, "V2 angle", 2, true, -180.0, 360.0, false},
    {IDC_EDIT_CLSCAN_CAL_PIEZO_X, "Cal. Piezo X", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_PIEZO_Y, "Cal. Piezo Y", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_PIEZO_X_POLI, "Cal. Piezo X polynomial", 4, true, -DBL_MAX, DBL_MAX, true},
    {IDC_EDIT_CLSCAN_CAL_GALGA_X, "Cal. Sensor X", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_GALGA_Y, "Cal. Sensor Y", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_X, "Coupling X in Y", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_Y, "Coupling Y in X", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_FAST_SLOW_CAL_RATIO, "Fast/Slow Cal. ratio", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_XG, "Xg", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_YG, "Yg", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_X0, "X0", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_CLSCAN_CAL_Y0, "Y0", 4, false, -DBL_MAX, DBL_MAX, false},
    {IDC_EDIT_NON_LINEAL_C, "Non lineal C", 4, false, -DBL_MAX, DBL_MAX, true},
    {IDC_EDIT_NON_LINEAL_I, "Non lineal I", 4, false, -DBL_MAX, DBL_MAX, true},
};
constexpr int PARAMETER_EDITS = 9;
constexpr double NOMINAL_X_CALIBRATION = 100.0;

struct Tip_t
{
    int nID;
    const char* pszText;
};
const Tip_t TIPS[] = {
    {IDC_STATIC_CLSCAN_GRID, "Nominal grating pitch"},
    {IDC_EDIT_CLSCAN_CAL_GRID_STEP, "Nominal grating pitch"},
    {IDC_STATIC_CLSCAN_MODULE_V1, "Lenght of Vector 1 measured over the image"},
    {IDC_EDIT_CLSCAN_CAL_V1_MODULE_A, "Length of the grating pitch measured over the image"},
    {IDC_EDIT_CLSCAN_CAL_V1_MODULE_B, "Number of grating pitches contained in Vector 1"},
    {IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL, "Total lenght of Vector 1 measured over the image"},
    {IDC_STATIC_CLSCAN_CAL_V1_ANGLE, "Angle of Vector 1 with respect to the horizontal"},
    {IDC_EDIT_CLSCAN_CAL_V1_ANGLE, "Angle of Vector 1 with respect to the horizontal"},
    {IDC_STATIC_CLSCAN_MODULE_V2, "Lenght of vector 2 measured over the image"},
    {IDC_EDIT_CLSCAN_CAL_V2_MODULE_A, "Length of a grating pitch measured over the image"},
    {IDC_EDIT_CLSCAN_CAL_V2_MODULE_B, "Number of grating pitches contained in Vector 2"},
    {IDC_EDIT_CLSCAN_CAL_V2_MODULE_TOTAL, "Total lenght of Vector 2 measured over the image"},
    {IDC_STATIC_CLSCAN_CAL_V2_ANGLE, "Angle of Vector 2 with respect to the horizontal"},
    {IDC_EDIT_CLSCAN_CAL_V2_ANGLE, "Angle of Vector 2 with respect to the horizontal"},
    {IDC_BUTTON_CLSCAN_CALCULATE_RESULTS, "Calculate several calibration factors using the given parameters"},
    {IDC_RADIO_CLSCAN_TOPO, "Show the topography image in the vector selection view"},
    {IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION, "Show the self correlation image in the vector selection view"},
    {IDC_BUTTON_SUGGEST, "Suggest the vectors that define the calibration cell"},
    {IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS,
     "It allows to chose manualy the vectors that define the calibration cell"},
    {IDC_BUTTON_CLSCAN_CAL_OPTIMIZE_VECTORS,
     "Apply a fine adjustment of the vectors to improve their precision "},
    {IDC_STATIC_CLSCAN_CAL_PIEZOX, "Calibration factor of the piezo over X axis in Opened Loop mode"},
    {IDC_EDIT_CLSCAN_CAL_PIEZO_X, "Calibration factor of the piezo over X axis in Opened Loop mode"},
    {IDC_STATIC_CLSCAN_CAL_PIEZOY, "Calibration factor of the piezo over Y axis in Opened Loop mode"},
    {IDC_EDIT_CLSCAN_CAL_PIEZO_Y, "Calibration factor of the piezo over Y axis in Opened Loop mode"},
    {IDC_STATIC_CLSCAN_CAL_GALGAX, "Calibration factor of the position sensor over X"},
    {IDC_EDIT_CLSCAN_CAL_GALGA_X, "Calibration factor of the position sensor over X"},
    {IDC_STATIC_CLSCAN_CAL_GALGAY, "Calibration factor of the position sensor over Y"},
    {IDC_EDIT_CLSCAN_CAL_GALGA_Y, "Calibration factor of the position sensor over Y"},
    {IDC_STATIC_CLSCAN_CAL_FAST_SLOW, "Ratio between X and Y calibrations in Opened Loop mode"},
    {IDC_EDIT_CLSCAN_CAL_FAST_SLOW_CAL_RATIO, "Ratio between X and Y calibrations in Opened Loop mode"},
};

// The value at a display column (from the left) and row (from the top).
double ShownValue(const CImageSTM& image, int x, int y)
{
    return image.m_mxData[image.GetRows() - 1 - y][image.GetColumns() - 1 - x];
}

double Length(const CRealPoint& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The angle from the horizontal, positive upwards on the screen.
double ScreenAngle(const CRealPoint& d)
{
    const double length = Length(d);
    if (length == 0.0)
        return 0.0;
    const double angle =
        std::acos(std::clamp(d.x / length, -1.0, 1.0)) * 180.0 / CDialogCLScanCalibration::ANGLE_PI;
    return d.y > 0.0 ? -angle : angle;
}

// The least-squares plane of the image: its level at the centre and its slopes per column and per
// row of the stored matrix.
struct Plane_t
{
    double level = 0.0;
    double perColumn = 0.0;
    double perRow = 0.0;
};
Plane_t FitPlane(const CImageSTM& image)
{
    Plane_t plane;
    const int rows = image.GetRows();
    const int columns = image.GetColumns();
    if (rows < 1 || columns < 1)
        return plane;
    const double cm = (columns - 1) / 2.0;
    const double rm = (rows - 1) / 2.0;
    double sum = 0.0;
    double sc = 0.0;
    double sr = 0.0;
    double cc = 0.0;
    double rr = 0.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const double z = image.m_mxData[r][c];
            sum += z;
            sc += (c - cm) * z;
            sr += (r - rm) * z;
            cc += (c - cm) * (c - cm);
            rr += (r - rm) * (r - rm);
        }
    plane.level = sum / (static_cast<double>(rows) * columns);
    plane.perColumn = cc > 0.0 ? sc / cc : 0.0;
    plane.perRow = rr > 0.0 ? sr / rr : 0.0;
    return plane;
}

// The level of a sensor image at its centre in volts, the unit its result is shown in; a level in a
// unit that is no voltage is shown as it is.
double SensorLevelInVolts(const CImageSTM& image)
{
    const double level = FitPlane(image).level;
    const double factor = ConvertUnitFactor(image.GetZUnit().GetString(), "V");
    if (factor == -1.0)
    {
        LogMessage("[CDialogCLScanCalibration::CalculateResults] A sensor in %s is no voltage: its level "
                   "stays in it",
                   image.GetZUnit().GetString());
        return level;
    }
    return level * factor;
}

// The image's X amplitude in nanometres, the unit of the grating pitch and of the vectors' lengths; an
// amplitude in no length unit counts as it is.
double AmplitudeInNanometres(const CImageSTM& image)
{
    const CMeasure amplitude = image.GetXAmplitude();
    const double factor = ConvertUnitFactor(amplitude.GetUnit().GetString(), "nm");
    return factor == -1.0 ? amplitude.GetNormalized().GetValue(nullptr)
                          : amplitude.GetValue(nullptr) * factor;
}

double XYGain(const CImageSTM& image)
{
    CImageHeader* pHeader = image.GetHeader();
    return pHeader ? pHeader->GetNumber(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_XY_GAIN) : 0.0;
}

// A mean of the used sets' values as a measure in the unit.
CMeasure Mean(double a, double b, const char* pszUnit)
{
    return CMeasure((a + b) / 2.0, pszUnit);
}

bool IsUsable(double value)
{
    return std::isfinite(value);
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogCLScanCalibration, CDialogResizing)
ON_COMMAND(IDC_BUTTON_CLSCAN_CALCULATE_RESULTS, &CDialogCLScanCalibration::OnCalculateResults)
ON_COMMAND(IDC_RADIO_CLSCAN_TOPO, &CDialogCLScanCalibration::OnTopography)
ON_COMMAND(IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION, &CDialogCLScanCalibration::OnSelfCorrelation)
ON_COMMAND(IDC_BUTTON_SUGGEST, &CDialogCLScanCalibration::OnSuggest)
ON_COMMAND(IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS, &CDialogCLScanCalibration::OnDrawVectors)
ON_COMMAND(IDC_BUTTON_CLSCAN_CAL_OPTIMIZE_VECTORS, &CDialogCLScanCalibration::OnOptimizeVectors)
ON_MESSAGE(WM_TAB_PAGE_CHANGED, &CDialogCLScanCalibration::OnTabPageChanged)
ON_MESSAGE(CDialogCLScanCalibration::WM_CLSCAN_SET_CHANGED, &CDialogCLScanCalibration::OnSetChanged)
ON_MESSAGE(CButtonLattice::WM_LATTICE_VECTORS_MARKED, &CDialogCLScanCalibration::OnVectorsMarked)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogCLScanCalibration::OnNumericValueChanged)
END_MESSAGE_MAP()

CDialogCLScanCalibration::CDialogCLScanCalibration(CSTMView* pSourceView)
    : CDialogResizing(IDD_DIALOG_CLSCAN_CALIBRATION, pSourceView), m_pSourceView(pSourceView)
{
    for (size_t i = 0; i < std::size(EDITS); ++i)
        m_arrEdits.push_back(std::make_unique<CNumericEdit>(this));
    SetTemplateInDialogUnits(
        470, 340,
        {{"Button", "", BS_OWNERDRAW, 5, 5, 200, 200, IDC_CLSCAN_CALIBRATION_BUTTON_IM},
         {"Button", "View", BS_GROUPBOX, 5, 207, 200, 42, IDC_STATIC},
         {"Button", "Topography", BS_AUTORADIOBUTTON | WS_TABSTOP, 10, 217, 60, 10, IDC_RADIO_CLSCAN_TOPO},
         {"Button", "Self-Correlation", BS_AUTORADIOBUTTON | WS_TABSTOP, 75, 217, 75, 10,
          IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION},
         {"Button", "Suggest", WS_TABSTOP, 10, 230, 55, 14, IDC_BUTTON_SUGGEST},
         {"Button", "Draw vectors", WS_TABSTOP, 70, 230, 60, 14, IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS},
         {"Button", "Optimize Vectors", WS_TABSTOP, 135, 230, 65, 14, IDC_BUTTON_CLSCAN_CAL_OPTIMIZE_VECTORS},
         {"Button", "Parameters", BS_GROUPBOX, 5, 251, 200, 84, IDC_STATIC},
         {"Static", "Grating pitch (nm):", 0, 10, 262, 72, 10, IDC_STATIC_CLSCAN_GRID},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 85, 261, 45, 12, IDC_EDIT_CLSCAN_CAL_GRID_STEP},
         {"Static", "V1 module (nm):", 0, 10, 276, 72, 10, IDC_STATIC_CLSCAN_MODULE_V1},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 85, 275, 35, 12, IDC_EDIT_CLSCAN_CAL_V1_MODULE_A},
         {"Static", "x", 0, 122, 276, 6, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 129, 275, 20, 12, IDC_EDIT_CLSCAN_CAL_V1_MODULE_B},
         {"Static", "=", 0, 151, 276, 6, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 158, 275, 42, 12, IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL},
         {"Static", "V1 angle (\xC2\xBA):", 0, 10, 290, 72, 10, IDC_STATIC_CLSCAN_CAL_V1_ANGLE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 85, 289, 45, 12, IDC_EDIT_CLSCAN_CAL_V1_ANGLE},
         {"Static", "V2 module (nm):", 0, 10, 304, 72, 10, IDC_STATIC_CLSCAN_MODULE_V2},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 85, 303, 35, 12, IDC_EDIT_CLSCAN_CAL_V2_MODULE_A},
         {"Static", "x", 0, 122, 304, 6, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 129, 303, 20, 12, IDC_EDIT_CLSCAN_CAL_V2_MODULE_B},
         {"Static", "=", 0, 151, 304, 6, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 158, 303, 42, 12, IDC_EDIT_CLSCAN_CAL_V2_MODULE_TOTAL},
         {"Static", "V2 angle (\xC2\xBA):", 0, 10, 318, 72, 10, IDC_STATIC_CLSCAN_CAL_V2_ANGLE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 85, 317, 45, 12, IDC_EDIT_CLSCAN_CAL_V2_ANGLE},
         {"Button", "Calculate results", WS_TABSTOP, 135, 316, 65, 14, IDC_BUTTON_CLSCAN_CALCULATE_RESULTS},
         {"Button", "Results", BS_GROUPBOX, 210, 221, 255, 95, IDC_STATIC},
         {"Static", "Cal. Piezo X:", 0, 215, 233, 65, 10, IDC_STATIC_CLSCAN_CAL_PIEZOX},
         {"Edit", "", ES_RIGHT | ES_READONLY, 282, 232, 50, 12, IDC_EDIT_CLSCAN_CAL_PIEZO_X},
         {"Static", "Cal. Piezo Y:", 0, 215, 246, 65, 10, IDC_STATIC_CLSCAN_CAL_PIEZOY},
         {"Edit", "", ES_RIGHT | ES_READONLY, 282, 245, 50, 12, IDC_EDIT_CLSCAN_CAL_PIEZO_Y},
         {"Static", "Cal. Sensor X:", 0, 215, 259, 65, 10, IDC_STATIC_CLSCAN_CAL_GALGAX},
         {"Edit", "", ES_RIGHT | ES_READONLY, 282, 258, 50, 12, IDC_EDIT_CLSCAN_CAL_GALGA_X},
         {"Static", "Cal. Sensor Y:", 0, 215, 272, 65, 10, IDC_STATIC_CLSCAN_CAL_GALGAY},
         {"Edit", "", ES_RIGHT | ES_READONLY, 282, 271, 50, 12, IDC_EDIT_CLSCAN_CAL_GALGA_Y},
         {"Static", "Coupling X in Y (%):", 0, 215, 285, 65, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | ES_READONLY, 282, 284, 50, 12, IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_X},
         {"Static", "Coupling Y in X (%):", 0, 215, 298, 65, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | ES_READONLY, 282, 297, 50, 12, IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_Y},
         {"Static", "Fast/Slow cal. ratio:", 0, 338, 233, 65, 10, IDC_STATIC_CLSCAN_CAL_FAST_SLOW},
         {"Edit", "", ES_RIGHT | ES_READONLY, 405, 232, 55, 12, IDC_EDIT_CLSCAN_CAL_FAST_SLOW_CAL_RATIO},
         {"Static", "Xg:", 0, 338, 246, 65, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | ES_READONLY, 405, 245, 55, 12, IDC_EDIT_CLSCAN_CAL_XG},
         {"Static", "Yg:", 0, 338, 259, 65, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | ES_READONLY, 405, 258, 55, 12, IDC_EDIT_CLSCAN_CAL_YG},
         {"Static", "X0:", 0, 338, 272, 65, 10, IDC_STATIC_CLSCANCAL_X0},
         {"Edit", "", ES_RIGHT | ES_READONLY, 405, 271, 55, 12, IDC_EDIT_CLSCAN_CAL_X0},
         {"Static", "Y0:", 0, 338, 285, 65, 10, IDC_STATIC_CLSCANCAL_Y0},
         {"Edit", "", ES_RIGHT | ES_READONLY, 405, 284, 55, 12, IDC_EDIT_CLSCAN_CAL_Y0},
         // The non-linearity of the X scan is computed but not offered.
         {"Edit", "", ES_RIGHT, 338, 298, 30, 12, IDC_EDIT_CLSCAN_CAL_PIEZO_X_POLI},
         {"Edit", "", ES_RIGHT | ES_READONLY, 370, 298, 30, 12, IDC_EDIT_NON_LINEAL_C},
         {"Edit", "", ES_RIGHT | ES_READONLY, 402, 298, 30, 12, IDC_EDIT_NON_LINEAL_I},
         {"Static", "", 0, 215, 320, 190, 10, IDC_STATIC_CUBICA},
         {"Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 415, 320, 50, 14, IDOK}});
}

CDialogCLScanCalibration::~CDialogCLScanCalibration()
{
    m_buttonLattice.SetLayers(nullptr);
    m_buttonLattice.SetGraph(nullptr);
    for (int i = 0; i < SETS; ++i)
        DeleteSetLayers(i, true);
}

CDialogCLScanCalibrationTabCtrl* CDialogCLScanCalibration::GetPage(int iSet) const
{
    return m_apPages[Set(iSet)];
}

CNumericEdit* CDialogCLScanCalibration::Edit(int nID)
{
    for (size_t i = 0; i < std::size(EDITS); ++i)
        if (EDITS[i].nID == nID)
            return m_arrEdits[i].get();
    return nullptr;
}

void CDialogCLScanCalibration::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CLSCAN_CALIBRATION_BUTTON_IM, m_buttonLattice);
}

BOOL CDialogCLScanCalibration::OnInitDialog()
{
    CWaitCursor wait;
    CDialogResizing::OnInitDialog();
    SIZE removed = {};
    m_buttonLattice.InitPreview();
    m_buttonLattice.MakeSquare(&removed);
    m_buttonLattice.Refresh(FALSE, FALSE);
    SetWindowText(TITLE);
    CheckDlgButton(IDC_RADIO_CLSCAN_TOPO, 1);
    for (size_t i = 0; i < std::size(EDITS); ++i)
    {
        const EditRow_t& row = EDITS[i];
        CNumericEdit* pEdit = m_arrEdits[i].get();
        const int digits =
            row.nID == IDC_EDIT_CLSCAN_CAL_V1_ANGLE || row.nID == IDC_EDIT_CLSCAN_CAL_V2_ANGLE ? 3 : 12;
        pEdit->SubclassEdit(row.nID, this, row.lfMinimum < 0.0, digits, row.nDecimals, row.bEditable, 0.0,
                            row.pszName);
        if (row.bEditable)
        {
            pEdit->SetNotifyParent(true);
            pEdit->SetMinimum(row.lfMinimum, true);
            pEdit->SetMaximum(row.lfMaximum, true);
        }
        else
            pEdit->SetReadOnlyMode();
        if (row.bHidden)
            pEdit->ShowWindow(SW_HIDE);
    }
    Edit(IDC_EDIT_CLSCAN_CAL_PIEZO_X_POLI)->SetValue(NOMINAL_X_CALIBRATION, false, true);
    if (CWnd* pCubic = GetDlgItem(IDC_STATIC_CUBICA))
        pCubic->ShowWindow(SW_HIDE);
    for (const Tip_t& tip : TIPS)
        AddToolTip(tip.nID, tip.pszText);

    if (m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(210, 5, 255, 214), this,
                      IDC_TAB_CLSCAN_SET))
        for (int i = 0; i < SETS; ++i)
        {
            m_apPages[i] = new CDialogCLScanCalibrationTabCtrl(i, m_pSourceView, this, &m_tabs);
            m_tabs.AddPage(m_apPages[i], IDD_DIALOG_CLSCAN_CALIBRATION_TAB_CTRL, i == 0 ? "Set 1" : "Set 2");
        }
    for (int iSet : {1, 0})
    {
        m_iCurrentSet = iSet;
        LoadSet(iSet, CLSCAN_RELOAD);
    }
    m_bQuiet = false;
    ShowParameters();
    return TRUE;
}

CImageSTM* CDialogCLScanCalibration::ShownImage(int iSet) const
{
    const int s = Set(iSet);
    return m_abShowSelfCorrelation[s] ? m_apSelfCorrelation[s].get() : m_apLatticeImage[s].get();
}

void CDialogCLScanCalibration::DeleteSetLayers(int iSet, bool bLatticeToo)
{
    const int s = Set(iSet);
    if (m_buttonLattice.GetLayers() == &m_aLayers[s])
        m_buttonLattice.SetLayers(nullptr);
    for (int i = 0; i < m_aLayers[s].GetSize(); ++i)
        if (m_aLayers[s][i] != m_apLatticeLayer[s] || bLatticeToo)
            delete m_aLayers[s][i];
    m_aLayers[s].RemoveAll();
    if (bLatticeToo)
    {
        if (m_buttonLattice.GetLatticeLayer() == m_apLatticeLayer[s])
            m_buttonLattice.SetLatticeLayer(nullptr);
        m_apLatticeLayer[s] = nullptr;
    }
}

void CDialogCLScanCalibration::LoadSet(int iSet, int iMode)
{
    const int s = Set(iSet);
    CWaitCursor wait;
    if (iMode == CLSCAN_RELOAD)
    {
        m_buttonLattice.SetGraph(nullptr);
        m_apLatticeImage[s].reset();
        m_apSelfCorrelation[s].reset();
        m_apVectorSearchImage[s].reset();
        CDialogCLScanCalibrationTabCtrl* pPage = m_apPages[s];
        const CImageSTM* pTopography =
            pPage ? pPage->GetImage(CDialogCLScanCalibrationTabCtrl::SLOT_TOPOGRAPHY) : nullptr;
        if (pTopography)
        {
            if (!pTopography->IsTopography() || pTopography->IsCorrelationImage())
            {
                if (!m_bQuiet)
                    ShowMessageBox(CDialogCLScanCalibrationTabCtrl::MESSAGE_ONLY_TOPOGRAPHY,
                                   MB_OK | MB_ICONEXCLAMATION);
                DeleteSetLayers(s, true);
                m_buttonLattice.SetLayers(nullptr);
                m_buttonLattice.Refresh(FALSE, TRUE);
                return;
            }
            m_apLatticeImage[s] = std::make_unique<CImageSTM>(pTopography);
            m_apLatticeImage[s]->SetPalette(pTopography->GetPalette());
            std::unique_ptr<CImageSTM> pFlat(m_apLatticeImage[s]->PlaneFlatten(nullptr, nullptr, nullptr));
            for (bool bNormalize : {true, false})
            {
                CGraphProcessAutoCorrelation correlation(true, true, bNormalize);
                auto* pOutput = dynamic_cast<CImageSTM*>(RunGraphProcessOutput(
                    correlation, pFlat ? pFlat.get() : m_apLatticeImage[s].get(), false));
                if (pOutput)
                {
                    pOutput->SetNumberOfColumns(m_apLatticeImage[s]->GetColumns());
                    pOutput->SetNumberOfRows(m_apLatticeImage[s]->GetRows());
                }
                (bNormalize ? m_apSelfCorrelation[s] : m_apVectorSearchImage[s]).reset(pOutput);
            }
            const double calibration = m_apLatticeImage[s]->GetXCalibrationInUnit("nm/V");
            if (CNumericEdit* pEdit = Edit(IDC_EDIT_CLSCAN_CAL_PIEZO_X_POLI); pEdit && pEdit->m_hWnd)
                pEdit->SetValue(calibration, false, true);
        }
        DeleteSetLayers(s, false);
        CImageSTM* pShown = ShownImage(s);
        CDialogLattice::AppendLayerCopies(m_pSourceView, pShown, &m_aLayers[s]);
        if (m_buttonLattice.GetLatticeLayer() == m_apLatticeLayer[s])
            m_buttonLattice.SetLatticeLayer(nullptr);
        delete m_apLatticeLayer[s];
        m_apLatticeLayer[s] = new CGraphicLayerLattice;
        m_apLatticeLayer[s]->SetFlagVector(TRUE);
        m_apLatticeLayer[s]->SetActive(TRUE);
        m_apLatticeLayer[s]->GetRedLattice().m_bOn = TRUE;
        m_apLatticeLayer[s]->SetImage(pShown);
        m_aLayers[s].Add(m_apLatticeLayer[s]);
    }
    ShowSetImage(s);
    if (iMode == CLSCAN_RELOAD && ShownImage(s))
    {
        SuggestVectors(s);
        OnOptimizeVectors();
        CalculateResults();
    }
}

void CDialogCLScanCalibration::ShowSetImage(int iSet)
{
    const int s = Set(iSet);
    CImageSTM* pShown = ShownImage(s);
    for (int i = 0; i < m_aLayers[s].GetSize(); ++i)
        if (m_aLayers[s][i] && m_aLayers[s][i]->GetName() != LAYER_NAME_PERIMETERS)
            m_aLayers[s][i]->SetImage(pShown);
    m_buttonLattice.SetLayers(&m_aLayers[s]);
    m_buttonLattice.SetLatticeLayer(m_apLatticeLayer[s]);
    m_buttonLattice.SetGraph(pShown);
    if (m_buttonLattice.m_hWnd)
        m_buttonLattice.Refresh(FALSE, TRUE);
}

bool CDialogCLScanCalibration::FindLatticeVectors(const CImageSTM& image, CPoint* pOrigin, CPoint* pV1,
                                                  CPoint* pV2)
{
    const int columns = image.GetColumns();
    const int rows = image.GetRows();
    *pOrigin = *pV1 = *pV2 = CPoint(-1, -1);
    if (columns < 2 || rows < 2)
        return false;
    CImageSTM labels(&image);
    double levels[2] = {image.GetMinimum() + 0.8 * (image.GetMaximum() - image.GetMinimum()), 0.0};
    image.MarkThreshold(nullptr, levels, &labels, CImageSTM::FLOOD_HILLS);
    const int regions = labels.FindHoles(false, 1, 0, false);
    if (regions <= 2)
        return false;
    struct Sum_t
    {
        double x = 0.0;
        double y = 0.0;
        double n = 0.0;
    };
    std::map<int, Sum_t> sums;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int label = static_cast<int>(labels.m_mxData[r][c]);
            if (label == CImageSTM::LABEL_BACKGROUND || label == CImageSTM::LABEL_MARKED)
                continue;
            Sum_t& sum = sums[label];
            sum.x += columns - 1 - c;
            sum.y += rows - 1 - r;
            sum.n += 1.0;
        }
    if (sums.size() < static_cast<size_t>(PEAK_SEARCH_MINIMUM))
        return false;
    std::vector<CRealPoint> centres;
    for (const auto& entry : sums)
        centres.emplace_back(entry.second.x / entry.second.n / (columns - 1) - 0.5,
                             entry.second.y / entry.second.n / (rows - 1) - 0.5);
    std::stable_sort(centres.begin(), centres.end(),
                     [](const CRealPoint& a, const CRealPoint& b) { return Length(a) < Length(b); });
    auto toPixel = [&](const CRealPoint& p)
    {
        return CPoint(RoundToNearestInt((p.x + 0.5) * (columns - 1)),
                      RoundToNearestInt((p.y + 0.5) * (rows - 1)));
    };
    *pOrigin = CPoint(RoundToNearestInt((columns - 1) * 0.5), RoundToNearestInt((rows - 1) * 0.5));
    *pV1 = toPixel(centres[5]);
    const double a1 = std::atan2(centres[5].y, centres[5].x);
    for (size_t i = 6; i < centres.size(); ++i)
    {
        const double ai = std::atan2(centres[i].y, centres[i].x);
        const int degrees = std::abs(static_cast<int>((ai - a1) * 180.0 / ANGLE_PI)) % 180;
        if (degrees > 29 && degrees <= 150)
        {
            *pV2 = toPixel(centres[i]);
            break;
        }
    }
    return *pV2 != CPoint(-1, -1);
}

void CDialogCLScanCalibration::SuggestVectors(int iSet)
{
    const int s = Set(iSet);
    const CImageSTM* pSearch = m_apVectorSearchImage[s].get();
    if (!pSearch)
        return;
    CPoint o;
    CPoint v1;
    CPoint v2;
    if (!FindLatticeVectors(*pSearch, &o, &v1, &v2))
    {
        const int columns = pSearch->GetColumns();
        const int rows = pSearch->GetRows();
        o = CPoint(columns / 2, rows / 2);
        v1 = CPoint(columns / 4, rows / 2);
        v2 = CPoint(columns / 2, rows / 4);
    }
    // The search image has the topography's size, so its pixels are the lattice's.
    SetLatticeFromPoints(o.x, o.y, v1.x, v1.y, v2.x, v2.y);
    OnLatticeVectorsMarked();
}

double CDialogCLScanCalibration::LatticeScale(const CImageSTM& image) const
{
    return AmplitudeInNanometres(image) / (image.GetColumns() + 1);
}

void CDialogCLScanCalibration::UpdateLayerFromPoints(CGraphicLayerLattice* pLayer,
                                                     const CImageSTM& image) const
{
    if (!pLayer)
        return;
    const double w = image.GetColumns();
    const double h = image.GetRows();
    if (w <= 0.0 || h <= 0.0)
        return;
    pLayer->m_lfRelativeX0 = pLayer->m_lfX0 / w;
    pLayer->m_lfRelativeY0 = pLayer->m_lfY0 / h;
    pLayer->m_lfRelativeX1 = pLayer->m_lfRelativeX1Orig = pLayer->m_lfX1 / w;
    pLayer->m_lfRelativeY1 = pLayer->m_lfRelativeY1Orig = pLayer->m_lfY1 / h;
    pLayer->m_lfRelativeX2 = pLayer->m_lfRelativeX2Orig = pLayer->m_lfX2 / w;
    pLayer->m_lfRelativeY2 = pLayer->m_lfRelativeY2Orig = pLayer->m_lfY2 / h;
    pLayer->m_lfX1Orig = pLayer->m_lfX1;
    pLayer->m_lfY1Orig = pLayer->m_lfY1;
    pLayer->m_lfX2Orig = pLayer->m_lfX2;
    pLayer->m_lfY2Orig = pLayer->m_lfY2;
    const double scale = LatticeScale(image);
    const CRealPoint o(pLayer->m_lfX0, pLayer->m_lfY0);
    pLayer->m_lfLengthVector1 = pLayer->m_lfTotalLengthVector1 =
        scale * Length(CRealPoint(pLayer->m_lfX1, pLayer->m_lfY1) - o);
    pLayer->m_lfLengthVector2 = pLayer->m_lfTotalLengthVector2 =
        scale * Length(CRealPoint(pLayer->m_lfX2, pLayer->m_lfY2) - o);
}

void CDialogCLScanCalibration::SetLatticeFromPoints(double ox, double oy, double x1, double y1, double x2,
                                                    double y2)
{
    const int s = m_iCurrentSet;
    CGraphicLayerLattice* pLayer = m_apLatticeLayer[s];
    if (!pLayer || !m_apLatticeImage[s])
        return;
    pLayer->m_lfX0 = ox;
    pLayer->m_lfY0 = oy;
    pLayer->m_lfX1 = x1;
    pLayer->m_lfY1 = y1;
    pLayer->m_lfX2 = x2;
    pLayer->m_lfY2 = y2;
    UpdateLayerFromPoints(pLayer, *m_apLatticeImage[s]);
}

void CDialogCLScanCalibration::OnLatticeVectorsMarked()
{
    const int s = m_iCurrentSet;
    CGraphicLayerLattice* pLayer = m_apLatticeLayer[s];
    const CImageSTM* pImage = m_apLatticeImage[s].get();
    if (!pLayer || !pImage)
        return;
    // A paint leaves the layer's points at the drawn size: its relative points hold.
    const double w = pImage->GetColumns();
    const double h = pImage->GetRows();
    const CRealPoint o(pLayer->m_lfRelativeX0 * w, pLayer->m_lfRelativeY0 * h);
    const CRealPoint ends[2] = {CRealPoint(pLayer->m_lfRelativeX1 * w, pLayer->m_lfRelativeY1 * h),
                                CRealPoint(pLayer->m_lfRelativeX2 * w, pLayer->m_lfRelativeY2 * h)};
    for (int v = 0; v < 2; ++v)
    {
        m_adTotal[s][v] = v == 0 ? pLayer->m_lfTotalLengthVector1 : pLayer->m_lfTotalLengthVector2;
        m_adModuleA[s][v] = m_adTotal[s][v] / m_anModuleB[s][v];
        m_adAngle[s][v] = ScreenAngle(ends[v] - o);
    }
    pLayer->SetV1Angle(m_adAngle[s][0]);
    pLayer->SetV2Angle(m_adAngle[s][1]);
    ShowParameters();
    UpdateSizesFromLattice();
    ShowResults();
}

LRESULT CDialogCLScanCalibration::OnVectorsMarked(WPARAM, LPARAM)
{
    CGraphicLayerLattice* pLayer = m_apLatticeLayer[m_iCurrentSet];
    if (!pLayer || !m_apLatticeImage[m_iCurrentSet])
        return 0;
    CPoint points[3] = {m_buttonLattice.GetMarkedPoint(0), m_buttonLattice.GetMarkedPoint(1),
                        m_buttonLattice.GetMarkedPoint(2)};
    // Points marked on a correlation image go to its nearest peaks.
    const CImageSTM* pShown = ShownImage(m_iCurrentSet);
    if (pShown && pShown->IsCorrelationImage())
        for (CPoint& point : points)
            point = FindExtremumInWindow(*pShown, point, OPTIMIZE_HALF_WINDOW);
    SetLatticeFromPoints(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y);
    OnLatticeVectorsMarked();
    m_buttonLattice.Refresh(FALSE, TRUE);
    return 0;
}

void CDialogCLScanCalibration::UpdateLatticeFromParameters(int iWhich)
{
    const int s = m_iCurrentSet;
    CGraphicLayerLattice* pLayer = m_apLatticeLayer[s];
    const CImageSTM* pImage = m_apLatticeImage[s].get();
    if (!pLayer || !pImage || !m_buttonLattice.GetGraph())
        return;
    const double amplitude = AmplitudeInNanometres(*pImage);
    if (amplitude == 0.0)
        return;
    const int v = iWhich == 1 || iWhich == 3 ? 1 : 0;
    const double w = pImage->GetColumns();
    const double h = pImage->GetRows();
    const double r = m_adTotal[s][v] * (w + 1.0) / amplitude;
    const double a = m_adAngle[s][v] * ANGLE_PI / 180.0;
    pLayer->m_lfX0 = pLayer->m_lfRelativeX0 * w;
    pLayer->m_lfY0 = pLayer->m_lfRelativeY0 * h;
    double& x = v == 0 ? pLayer->m_lfX1 : pLayer->m_lfX2;
    double& y = v == 0 ? pLayer->m_lfY1 : pLayer->m_lfY2;
    double& ox = v == 0 ? pLayer->m_lfX2 : pLayer->m_lfX1;
    double& oy = v == 0 ? pLayer->m_lfY2 : pLayer->m_lfY1;
    ox = (v == 0 ? pLayer->m_lfRelativeX2 : pLayer->m_lfRelativeX1) * w;
    oy = (v == 0 ? pLayer->m_lfRelativeY2 : pLayer->m_lfRelativeY1) * h;
    x = pLayer->m_lfX0 + r * std::cos(a);
    y = pLayer->m_lfY0 - r * std::sin(a);
    UpdateLayerFromPoints(pLayer, *pImage);
    if (m_buttonLattice.m_hWnd)
        m_buttonLattice.Refresh(FALSE, TRUE);
}

CPoint CDialogCLScanCalibration::FindExtremumInWindow(const CImageSTM& image, CPoint point, int iHalf) const
{
    const int w = image.GetColumns();
    const int h = image.GetRows();
    const int x0 = std::max(0, point.x - iHalf);
    const int y0 = std::max(0, point.y - iHalf);
    const int x1 = std::min(w, point.x + iHalf);
    const int y1 = std::min(h, point.y + iHalf);
    if (x0 >= x1 || y0 >= y1)
        return point;
    CPoint best(x0, y0);
    double bestValue = ShownValue(image, x0, y0);
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
        {
            const double value = ShownValue(image, x, y);
            if (value > bestValue)
            {
                bestValue = value;
                best = CPoint(x, y);
            }
        }
    return best;
}

void CDialogCLScanCalibration::OptimizeVectors()
{
    const int s = m_iCurrentSet;
    CGraphicLayerLattice* pLayer = m_apLatticeLayer[s];
    const CImageSTM* pCorrelation = m_apSelfCorrelation[s].get();
    const CImageSTM* pImage = m_apLatticeImage[s].get();
    if (!pLayer || !pCorrelation || !pImage)
        return;
    const int w = pImage->GetColumns();
    const int h = pImage->GetRows();
    const CRealPoint o0(pLayer->m_lfRelativeX0 * w, pLayer->m_lfRelativeY0 * h);
    CRealPoint d[2] = {CRealPoint(pLayer->m_lfRelativeX1 * w, pLayer->m_lfRelativeY1 * h) - o0,
                       CRealPoint(pLayer->m_lfRelativeX2 * w, pLayer->m_lfRelativeY2 * h) - o0};
    auto search = [&](const CRealPoint& p)
    {
        return CRealPoint(FindExtremumInWindow(
            *pCorrelation, CPoint(RoundToNearestInt(p.x), RoundToNearestInt(p.y)), OPTIMIZE_HALF_WINDOW));
    };
    const CRealPoint o = search(o0);
    for (CRealPoint& dn : d)
        for (double direction : {-1.0, 1.0})
            for (int k = 1; std::abs(dn.x) > 0.01 || std::abs(dn.y) > 0.01; ++k)
            {
                const CRealPoint p = o + dn * (direction * k);
                if (p.x < 0.0 || p.x >= w || p.y < 0.0 || p.y >= h)
                    break;
                const CRealPoint found = search(p);
                dn = (found - o) * (direction / k);
            }
    pLayer->m_lfX0 = o0.x;
    pLayer->m_lfY0 = o0.y;
    pLayer->m_lfX1 = o0.x + d[0].x;
    pLayer->m_lfY1 = o0.y + d[0].y;
    pLayer->m_lfX2 = o0.x + d[1].x;
    pLayer->m_lfY2 = o0.y + d[1].y;
    UpdateLayerFromPoints(pLayer, *pImage);
    if (m_buttonLattice.m_hWnd)
        m_buttonLattice.Refresh(FALSE, TRUE);
    OnLatticeVectorsMarked();
}

void CDialogCLScanCalibration::UpdateSizesFromLattice()
{
    const int s = m_iCurrentSet;
    const CImageSTM* pImage = m_apLatticeImage[s].get();
    CGraphicLayerLattice* pLayer = m_apLatticeLayer[s];
    CDialogCLScanCalibrationTabCtrl* pPage = m_apPages[s];
    if (!pImage || !pLayer || !pPage)
        return;
    const double w = pImage->GetColumns();
    const double h = pImage->GetRows();
    const CRealPoint o(pLayer->m_lfRelativeX0 * w, pLayer->m_lfRelativeY0 * h);
    const CRealPoint u = CRealPoint(pLayer->m_lfRelativeX1 * w, pLayer->m_lfRelativeY1 * h) - o;
    const CRealPoint v = CRealPoint(pLayer->m_lfRelativeX2 * w, pLayer->m_lfRelativeY2 * h) - o;
    const double determinant = u.x * v.y - u.y * v.x;
    if (determinant == 0.0 || !std::isfinite(determinant))
    {
        LogMessage("[CDialogCLScanCalibration::UpdateSizesFromLattice] The lattice vectors are collinear");
        return;
    }
    // (bx, 0) and (0, by) in the basis of the two vectors.
    auto pitches = [&](double px, double py)
    {
        const double k1 = (px * v.y - py * v.x) / determinant;
        const double k2 = (u.x * py - u.y * px) / determinant;
        return std::sqrt(k1 * k1 + k2 * k2);
    };
    pPage->SetSizeX(CMeasure(pitches(w, 0.0) * m_anGridStep[s] * m_anModuleB[s][0], "nm"));
    pPage->SetSizeY(CMeasure(pitches(0.0, h) * m_anGridStep[s] * m_anModuleB[s][1], "nm"));
    pPage->ShowSizes();
}

bool CDialogCLScanCalibration::CalculateResults()
{
    using Page = CDialogCLScanCalibrationTabCtrl;
    CWaitCursor wait;
    CButtonLattice::ShowStatus("Calculating results");
    const Page* pFirst = m_apPages[0];
    const Page* pSecond = m_apPages[1];
    if (!pFirst || !m_apLatticeImage[0] || !pFirst->GetImage(Page::SLOT_X_SCAN) ||
        !pFirst->GetImage(Page::SLOT_Y_SCAN) || !pFirst->GetImage(Page::SLOT_SENSOR_X) ||
        !pFirst->GetImage(Page::SLOT_SENSOR_Y))
        return false;
    const bool bTwoSets = pSecond && pSecond->IsComplete() && m_apLatticeImage[1];
    const Page* pPages[2] = {pFirst, bTwoSets ? pSecond : pFirst};
    double vx[2];
    double vy[2];
    double sx[2];
    double sy[2];
    for (int i = 0; i < 2; ++i)
    {
        const CImageSTM& xScan = *pPages[i]->GetImage(Page::SLOT_X_SCAN);
        const CImageSTM& yScan = *pPages[i]->GetImage(Page::SLOT_Y_SCAN);
        vx[i] = xScan.GetZAmplitudeInUnit("V") * XYGain(xScan);
        vy[i] = yScan.GetZAmplitudeInUnit("V") * XYGain(yScan);
        sx[i] = pPages[i]->GetImage(Page::SLOT_SENSOR_X)->GetZAmplitudeInUnit("mV");
        sy[i] = pPages[i]->GetImage(Page::SLOT_SENSOR_Y)->GetZAmplitudeInUnit("mV");
    }
    CMeasure sizeX = pFirst->GetSizeX();
    CMeasure sizeY = pFirst->GetSizeY();
    if (bTwoSets)
    {
        sizeX = (pSecond->GetSizeX() + pFirst->GetSizeX()) / 2.0;
        sizeY = (pSecond->GetSizeY() + pFirst->GetSizeY()) / 2.0;
    }
    // A zero divisor leaves its result empty rather than infinite.
    auto divide = [](const CMeasure& a, const CMeasure& b, const char* pszWhat)
    {
        const CMeasure q = a / b;
        if (b.GetValue(nullptr) == 0.0 || !IsUsable(q.GetValue(nullptr)))
        {
            LogMessage("[CDialogCLScanCalibration::CalculateResults] %s has a zero divisor", pszWhat);
            return CMeasure();
        }
        return q;
    };
    m_measPiezoX = divide(sizeX, Mean(vx[0], vx[1], "V"), "Cal. Piezo X");
    m_measPiezoY = divide(sizeY, Mean(vy[0], vy[1], "V"), "Cal. Piezo Y");
    const double piezoY = m_measPiezoY.GetValue(nullptr);
    m_dFastSlowRatio = piezoY != 0.0 ? m_measPiezoX.GetValue(nullptr) / piezoY : 0.0;
    m_measSensorX = divide(Mean(sx[0], sx[1], "mV"), sizeX, "Cal. Sensor X");
    m_measSensorY = divide(Mean(sy[0], sy[1], "mV"), sizeY, "Cal. Sensor Y");
    m_measXg = divide(Mean(vx[0], vx[1], "V"), Mean(sx[0], sx[1], "mV"), "Xg");
    m_measYg = divide(Mean(vy[0], vy[1], "V"), Mean(sy[0], sy[1], "mV") * m_dFastSlowRatio, "Yg");
    double offsets[2] = {};
    double couplings[2] = {};
    bool bCouplingsUsable[2] = {true, true};
    for (int i = 0; i < 2; ++i)
    {
        offsets[0] += SensorLevelInVolts(*pPages[i]->GetImage(Page::SLOT_SENSOR_X)) / 2.0;
        offsets[1] += SensorLevelInVolts(*pPages[i]->GetImage(Page::SLOT_SENSOR_Y)) / 2.0;
        const Plane_t xPlane = FitPlane(*pPages[i]->GetImage(Page::SLOT_X_SCAN));
        const Plane_t yPlane = FitPlane(*pPages[i]->GetImage(Page::SLOT_Y_SCAN));
        bCouplingsUsable[0] = bCouplingsUsable[0] && xPlane.perColumn != 0.0;
        bCouplingsUsable[1] = bCouplingsUsable[1] && yPlane.perRow != 0.0;
        couplings[0] += xPlane.perColumn != 0.0 ? xPlane.perRow / xPlane.perColumn * 50.0 : 0.0;
        couplings[1] += yPlane.perRow != 0.0 ? yPlane.perColumn / yPlane.perRow * 50.0 : 0.0;
    }
    m_dX0 = offsets[0];
    m_dY0 = offsets[1];
    if (!bCouplingsUsable[0] || !bCouplingsUsable[1])
        LogMessage("[CDialogCLScanCalibration::CalculateResults] A flat scan image gives no coupling");
    m_dCouplingYinX = bCouplingsUsable[0] ? couplings[0] : 0.0;
    m_dCouplingXinY = bCouplingsUsable[1] ? couplings[1] : 0.0;
    ComputeNonLinearity(bTwoSets);
    ShowResults();
    CButtonLattice::ShowStatus("Ready");
    return true;
}

void CDialogCLScanCalibration::ComputeNonLinearity(bool bTwoSets)
{
    using Page = CDialogCLScanCalibrationTabCtrl;
    m_adCubic = {};
    const CImageSTM& first = *m_apPages[0]->GetImage(Page::SLOT_X_SCAN);
    double length = m_apPages[0]->GetSizeX().GetValue("nm");
    std::unique_ptr<CImageSTM> pFitted(new CImageSTM(&first));
    if (bTwoSets)
    {
        length = (m_apPages[1]->GetSizeX().GetValue("nm") + length) / 2.0;
        const CImageSTM& second = *m_apPages[1]->GetImage(Page::SLOT_X_SCAN);
        std::unique_ptr<CImageSTM> pMirrored;
        if (second.GetXScanDirection() != first.GetXScanDirection())
        {
            CGraphProcessMirrorImage mirror(true);
            pMirrored.reset(dynamic_cast<CImageSTM*>(
                RunGraphProcessOutput(mirror, const_cast<CImageSTM*>(&second), false)));
        }
        // Scans of one direction are averaged as they are.
        const CImageSTM* pOther = pMirrored ? pMirrored.get() : &second;
        const double sign = pMirrored ? -1.0 : 1.0;
        if (pOther->GetRows() == first.GetRows() && pOther->GetColumns() == first.GetColumns())
            for (int r = 0; r < first.GetRows(); ++r)
                for (int c = 0; c < first.GetColumns(); ++c)
                    pFitted->m_mxData[r][c] =
                        0.5 * first.m_mxData[r][c] + sign * 0.5 * pOther->m_mxData[r][c];
    }
    CNumericEdit* pCalibration = Edit(IDC_EDIT_CLSCAN_CAL_PIEZO_X_POLI);
    const double calibration =
        pCalibration && pCalibration->m_hWnd ? pCalibration->GetValue() : NOMINAL_X_CALIBRATION;
    const int n = pFitted->GetColumns();
    const int rows = pFitted->GetRows();
    const double s = calibration != 0.0 ? length / calibration : 0.0;
    if (n < 2 || rows < 1 || n > FIT_BASIS_MAX_ENTRIES || s == 0.0 || !std::isfinite(s))
    {
        LogMessage("[CDialogCLScanCalibration::ComputeNonLinearity] No fit for %d columns and a scan of %g V",
                   n, s);
        return;
    }
    const double gain = XYGain(first);
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        // Matrix columns, in the order the scan stored them: the shown picture's half turn would
        // count x from the wrong end and turn the signs of the odd terms.
        double sum = 0.0;
        for (int r = 0; r < rows; ++r)
            sum += pFitted->m_mxData[r][i];
        x[static_cast<size_t>(i)] = (static_cast<double>(i) / (n - 1) - 0.5) * s;
        y[static_cast<size_t>(i)] = gain * sum / rows;
    }
    double c[4] = {};
    if (FitPolynomialSVD(x.data(), y.data(), n, 4, c) < 0)
        return;
    if (first.GetXScanDirection() == 1)
        c[2] = -c[2];
    CImageHeader* pHeader = first.GetHeader();
    const double round =
        pHeader ? pHeader->GetNumber(CZoltImage::SECTION_GENERAL_INFO, "Round percent") : 0.0;
    c[0] = -0.25 * c[2] * s * s * (1.0 + round / 200.0) * (1.0 + round / 200.0);
    std::copy(c, c + 4, m_adCubic.begin());
    SetDlgItemText(IDC_STATIC_CUBICA, GetNonLinearityText());
}

CString CDialogCLScanCalibration::GetNonLinearityText() const
{
    CString text;
    text.Format("x'= %g%+gx%+gx^2%+gx^3", m_adCubic[0], m_adCubic[1], m_adCubic[2], m_adCubic[3]);
    return text;
}

void CDialogCLScanCalibration::ShowParameters()
{
    if (!m_hWnd)
        return;
    const int s = m_iCurrentSet;
    const double values[PARAMETER_EDITS] = {static_cast<double>(m_anGridStep[s]),
                                            m_adModuleA[s][0],
                                            static_cast<double>(m_anModuleB[s][0]),
                                            m_adTotal[s][0],
                                            m_adAngle[s][0],
                                            m_adModuleA[s][1],
                                            static_cast<double>(m_anModuleB[s][1]),
                                            m_adTotal[s][1],
                                            m_adAngle[s][1]};
    for (int i = 0; i < PARAMETER_EDITS; ++i)
        m_arrEdits[static_cast<size_t>(i)]->SetValue(values[i], false, true);
}

void CDialogCLScanCalibration::ShowResults()
{
    if (!m_hWnd)
        return;
    const struct
    {
        int nID;
        double lfValue;
    } results[] = {{IDC_EDIT_CLSCAN_CAL_PIEZO_X, m_measPiezoX.GetValue(nullptr)},
                   {IDC_EDIT_CLSCAN_CAL_PIEZO_Y, m_measPiezoY.GetValue(nullptr)},
                   {IDC_EDIT_CLSCAN_CAL_GALGA_X, m_measSensorX.GetValue(nullptr)},
                   {IDC_EDIT_CLSCAN_CAL_GALGA_Y, m_measSensorY.GetValue(nullptr)},
                   {IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_X, m_dCouplingXinY},
                   {IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_Y, m_dCouplingYinX},
                   {IDC_EDIT_CLSCAN_CAL_XG, m_measXg.GetValue(nullptr)},
                   {IDC_EDIT_CLSCAN_CAL_YG, m_measYg.GetValue(nullptr)},
                   {IDC_EDIT_CLSCAN_CAL_X0, m_dX0},
                   {IDC_EDIT_CLSCAN_CAL_Y0, m_dY0},
                   {IDC_EDIT_CLSCAN_CAL_FAST_SLOW_CAL_RATIO, m_dFastSlowRatio}};
    for (const auto& result : results)
        if (CNumericEdit* pEdit = Edit(result.nID))
            pEdit->SetValue(IsUsable(result.lfValue) ? result.lfValue : 0.0, false, true);
    const struct
    {
        int nID;
        const char* pszName;
        const CMeasure* pMeasure;
    } labels[] = {{IDC_STATIC_CLSCAN_CAL_PIEZOX, "Cal. Piezo X", &m_measPiezoX},
                  {IDC_STATIC_CLSCAN_CAL_PIEZOY, "Cal. Piezo Y", &m_measPiezoY},
                  {IDC_STATIC_CLSCAN_CAL_GALGAX, "Cal. Sensor X", &m_measSensorX},
                  {IDC_STATIC_CLSCAN_CAL_GALGAY, "Cal. Sensor Y", &m_measSensorY}};
    if (!m_bQuiet)
    {
        for (const auto& label : labels)
        {
            const CString unit = label.pMeasure->GetUnit();
            const CString inner = unit.Find('{') >= 0 ? GetTextBetween(unit, "{", "}") : unit;
            SetDlgItemText(label.nID, CString(label.pszName) + " (" + inner + "): ");
        }
        SetDlgItemText(IDC_STATIC_CLSCANCAL_X0, "X0 (V):");
        SetDlgItemText(IDC_STATIC_CLSCANCAL_Y0, "Y0 (V):");
    }
}

void CDialogCLScanCalibration::OnCalculateResults()
{
    if (!CalculateResults())
        ShowMessageBox(MESSAGE_NOT_ENOUGH_IMAGES, MB_OK | MB_ICONEXCLAMATION);
}

void CDialogCLScanCalibration::OnTopography()
{
    m_abShowSelfCorrelation[m_iCurrentSet] = false;
    if (!m_apLatticeImage[m_iCurrentSet])
        return;
    ShowSetImage(m_iCurrentSet);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDialogCLScanCalibration::OnSelfCorrelation()
{
    m_abShowSelfCorrelation[m_iCurrentSet] = true;
    ShowSetImage(m_iCurrentSet);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDialogCLScanCalibration::OnSuggest()
{
    if (!m_buttonLattice.GetGraph())
    {
        ShowMessageBox(MESSAGE_NO_TOPOGRAPHY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SuggestVectors(m_iCurrentSet);
    OnOptimizeVectors();
}

void CDialogCLScanCalibration::OnDrawVectors()
{
    if (!m_buttonLattice.GetGraph())
    {
        ShowMessageBox(MESSAGE_NO_TOPOGRAPHY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_buttonLattice.SetState(CButtonLattice::STATE_MARK_VECTORS);
    CButtonLattice::ShowStatus(CButtonLattice::TEXT_FIRST_POINT);
}

void CDialogCLScanCalibration::OnOptimizeVectors()
{
    if (!m_buttonLattice.GetGraph())
    {
        if (!m_bQuiet)
            ShowMessageBox(MESSAGE_NO_TOPOGRAPHY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    OptimizeVectors();
}

LRESULT CDialogCLScanCalibration::OnTabPageChanged(WPARAM wParam, LPARAM)
{
    const int s = Set(static_cast<int>(wParam));
    m_buttonLattice.SetState(CButtonLattice::STATE_NONE);
    m_iCurrentSet = s;
    if (m_apPages[s])
        m_apPages[s]->SetCurrentSet(s);
    LoadSet(s, 0);
    CheckDlgButton(IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION, m_abShowSelfCorrelation[s] ? 1 : 0);
    CheckDlgButton(IDC_RADIO_CLSCAN_TOPO, m_abShowSelfCorrelation[s] ? 0 : 1);
    ShowParameters();
    return 0;
}

LRESULT CDialogCLScanCalibration::OnSetChanged(WPARAM wParam, LPARAM lParam)
{
    m_iCurrentSet = Set(static_cast<int>(wParam));
    LoadSet(m_iCurrentSet, static_cast<int>(lParam));
    return 0;
}

LRESULT CDialogCLScanCalibration::OnNumericValueChanged(WPARAM, LPARAM lParam)
{
    if (m_bQuiet)
        return 0;
    auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    int index = -1;
    for (int i = 0; i < PARAMETER_EDITS; ++i)
        if (m_arrEdits[static_cast<size_t>(i)].get() == pEdit)
            index = i;
    if (index < 0)
        return 0;
    const int s = m_iCurrentSet;
    const double value = pEdit->GetValue();
    if (index == 0)
    {
        if (std::abs(value - m_anGridStep[s]) > CHANGE_DEAD_BAND)
        {
            m_anGridStep[s] = static_cast<int>(value);
            UpdateSizesFromLattice();
        }
        pEdit->SetValue(m_anGridStep[s], false, true);
        return 0;
    }
    const int v = index <= 4 ? 0 : 1;
    const int field = (index - 1) % 4;
    auto showIfChanged = [&](int nID, double* pStored, double lfNew)
    {
        if (*pStored != lfNew)
        {
            *pStored = lfNew;
            if (CNumericEdit* pOther = Edit(nID))
                pOther->SetValue(lfNew, false, true);
        }
    };
    const int idA = v == 0 ? IDC_EDIT_CLSCAN_CAL_V1_MODULE_A : IDC_EDIT_CLSCAN_CAL_V2_MODULE_A;
    const int idTotal = v == 0 ? IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL : IDC_EDIT_CLSCAN_CAL_V2_MODULE_TOTAL;
    switch (field)
    {
    case 0:
        if (std::abs(value - m_adModuleA[s][v]) <= CHANGE_DEAD_BAND)
            return 0;
        m_adModuleA[s][v] = value;
        showIfChanged(idTotal, &m_adTotal[s][v], m_anModuleB[s][v] * value);
        break;
    case 1:
        if (std::abs(value - m_anModuleB[s][v]) <= CHANGE_DEAD_BAND)
            return 0;
        m_anModuleB[s][v] = std::max(1, static_cast<int>(value));
        showIfChanged(idA, &m_adModuleA[s][v], m_adTotal[s][v] / m_anModuleB[s][v]);
        break;
    case 2:
        if (std::abs(value - m_adTotal[s][v]) <= CHANGE_DEAD_BAND)
            return 0;
        m_adTotal[s][v] = value;
        showIfChanged(idA, &m_adModuleA[s][v], value / m_anModuleB[s][v]);
        if (const CDialogCLScanCalibrationTabCtrl* pPage = m_apPages[s])
            SetDlgItemText(v == 0 ? IDC_STATIC_CLSCAN_MODULE_V1 : IDC_STATIC_CLSCAN_MODULE_V2,
                           CString(v == 0 ? "V1" : "V2") + " module (" + pPage->GetSizeX().GetUnit() + "): ");
        UpdateLatticeFromParameters(v);
        break;
    default:
        if (std::abs(value - m_adAngle[s][v]) <= CHANGE_DEAD_BAND)
            return 0;
        m_adAngle[s][v] = value;
        UpdateLatticeFromParameters(v);
        break;
    }
    UpdateSizesFromLattice();
    Invalidate();
    return 0;
}
