#include "process/DialogBearingPlot.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "process/GraphProcessBearingPlot.h"
#include "resources/Resource.h"
#include "shell/GraphProcessRun.h"

namespace
{
constexpr int HEIGHT_DECIMALS = 4;
constexpr int INTEGER_DIGITS = 4;

bool Converts(const CString& from, const CString& to)
{
    return ConvertUnitFactor(from.GetString(), to.GetString()) != -1.0;
}

// The measure in another unit, when it converts.
CMeasure InUnit(const CMeasure& measure, const CString& unit)
{
    const double factor = ConvertUnitFactor(measure.GetUnit().GetString(), unit.GetString());
    return factor == -1.0 ? measure : CMeasure(measure.GetValue("") * factor, unit);
}

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(
        pParent, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
        CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
}

const int CHOICE_CONTROLS[] = {IDOK,
                               IDC_OK_BEARING_PLOT,
                               ID_CANCEL_BEARING_PLOT,
                               IDC_RADIO_BEARING_PLOT_SURFACE,
                               IDC_RADIO_BEARING_PLOT_VOLUME,
                               IDC_RADIO_BEARING_PLOT_UNIT,
                               IDC_RADIO_BEARING_PLOT_PERCENTAGE,
                               IDC_RADIO_BEARING_PLOT_FLOODED_VOLUME,
                               IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME,
                               IDC_CHECK_BEARING_PLOT_IRONED_SURFACE,
                               IDC_EDIT_BEARING_PLOT_MINIMUM_HEIGHT,
                               IDC_EDIT_BEARING_PLOT_MAXIMUM_HEIGHT,
                               IDC_EDIT_BEARING_PLOT_NUMBER_OF_POINTS};
} // namespace

BEGIN_MESSAGE_MAP(CDialogBearingPlot, CDialogResizing)
ON_COMMAND(ID_APPLY_BEARING_PLOT, &CDialogBearingPlot::OnApply)
ON_COMMAND(IDC_OK_BEARING_PLOT, &CDialogBearingPlot::OnBearingOk)
ON_COMMAND(ID_CANCEL_BEARING_PLOT, &CDialogBearingPlot::OnBearingCancel)
ON_COMMAND(IDC_RADIO_BEARING_PLOT_SURFACE, &CDialogBearingPlot::OnSurface)
ON_COMMAND(IDC_RADIO_BEARING_PLOT_VOLUME, &CDialogBearingPlot::OnVolume)
ON_COMMAND(IDC_RADIO_BEARING_PLOT_UNIT, &CDialogBearingPlot::OnUnit)
ON_COMMAND(IDC_RADIO_BEARING_PLOT_PERCENTAGE, &CDialogBearingPlot::OnPercentage)
ON_COMMAND(IDC_RADIO_BEARING_PLOT_FLOODED_VOLUME, &CDialogBearingPlot::OnFloodedVolume)
ON_COMMAND(IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME, &CDialogBearingPlot::OnOccupiedVolume)
ON_COMMAND(IDC_CHECK_BEARING_PLOT_IRONED_SURFACE, &CDialogBearingPlot::OnIronedSurface)
END_MESSAGE_MAP()

bool& CDialogBearingPlot::UnitsMessageSilenced()
{
    static bool s_bSilenced = false;
    return s_bSilenced;
}

CDialogBearingPlot::CDialogBearingPlot(const CImageSTM* pImage, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_BEARING_PLOT, pParent)
{
    m_pImage.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (m_pImage)
    {
        CMeasure x = m_pImage->GetXAmplitude().GetNormalized();
        CMeasure y = m_pImage->GetYAmplitude().GetNormalized();
        CMeasure z = m_pImage->GetZAmplitude().GetNormalized();
        if (Converts(x.GetUnit(), y.GetUnit()))
        {
            if (y > x)
                x = InUnit(x, y.GetUnit());
            else
                y = InUnit(y, x.GetUnit());
        }
        if (Converts(x.GetUnit(), z.GetUnit()))
        {
            if (x > z)
                z = InUnit(z, x.GetUnit());
            else
            {
                x = InUnit(x, z.GetUnit());
                y = InUnit(y, z.GetUnit());
            }
        }
        m_measXAmplitude = x;
        m_measYAmplitude = y;
        m_measZAmplitude = z;
        m_strZUnit = z.GetUnit();
        m_strAreaUnit = MultiplyUnits(x.GetUnit(), y.GetUnit());
        m_strVolumeUnit = MultiplyUnits(x.GetUnit(), y.GetUnit(), z.GetUnit());
    }
    else if (pImage)
        LogMessage("[CDialogBearingPlot] No memory for a copy of the image");
    m_strProcessing = "Calculating...";

    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 220, 180, IDC_IM_BEARING_PLOT},
        {"Button", "Surface", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 232, 8, 60, 10,
         IDC_RADIO_BEARING_PLOT_SURFACE},
        {"Button", "Volume", BS_AUTORADIOBUTTON, 296, 8, 60, 10, IDC_RADIO_BEARING_PLOT_VOLUME},
        {"Button", "nm2", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 232, 24, 60, 10,
         IDC_RADIO_BEARING_PLOT_UNIT},
        {"Button", "%", BS_AUTORADIOBUTTON, 296, 24, 60, 10, IDC_RADIO_BEARING_PLOT_PERCENTAGE},
        {"Button", "Flooded volume", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 232, 40, 70, 10,
         IDC_RADIO_BEARING_PLOT_FLOODED_VOLUME},
        {"Button", "Occupied volume", BS_AUTORADIOBUTTON, 232, 52, 70, 10,
         IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME},
        {"Button", "Use ironed surface", BS_AUTOCHECKBOX | WS_TABSTOP, 232, 40, 90, 10,
         IDC_CHECK_BEARING_PLOT_IRONED_SURFACE},
        {"Static", "Minimum height(nm):", 0, 232, 70, 90, 10, IDC_STATIC_BEARING_PLOT_MIN_HEIGHT},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 232, 82, 70, 12, IDC_EDIT_BEARING_PLOT_MINIMUM_HEIGHT},
        {"ScrollBar", "", SBS_VERT, 303, 82, 10, 12, IDC_SCROLL_BEARING_PLOT_MIN_HEIGHT},
        {"Static", "Maximum height(nm):", 0, 232, 98, 90, 10, IDC_STATIC_BEARING_PLOT_MAX_HEIGHT},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 232, 110, 70, 12, IDC_EDIT_BEARING_PLOT_MAXIMUM_HEIGHT},
        {"ScrollBar", "", SBS_VERT, 303, 110, 10, 12, IDC_SCROLL_BEARING_PLOT_MAX_HEIGHT},
        {"Static", "Number of points:", 0, 232, 126, 90, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 232, 138, 70, 12, IDC_EDIT_BEARING_PLOT_NUMBER_OF_POINTS},
        {"ScrollBar", "", SBS_VERT, 303, 138, 10, 12, IDC_SCROLL_BEARING_PLOT_NUM_OF_POINTS},
        {"Button", "Apply", BS_DEFPUSHBUTTON | WS_TABSTOP, 232, 170, 40, 14, ID_APPLY_BEARING_PLOT},
        {"Button", "OK", WS_TABSTOP | WS_DISABLED, 276, 170, 40, 14, IDC_OK_BEARING_PLOT},
        {"Button", "Cancel", WS_TABSTOP, 320, 170, 40, 14, ID_CANCEL_BEARING_PLOT},
    };
    SetTemplateInDialogUnits(365, 190, arrItems);
}

CDialogBearingPlot::~CDialogBearingPlot()
{
    // The worker reads the image copy: it ends (or is abandoned, logged) before the copy goes.
    StopProcess();
    m_preview.SetGraph(nullptr);
    DeleteGraph(m_pResult);
}

void CDialogBearingPlot::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IM_BEARING_PLOT, m_preview);
}

BOOL CDialogBearingPlot::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (!m_pImage)
        return TRUE;
    double f = ConvertUnitFactor(m_pImage->GetZAmplitude().GetUnit().GetString(), m_strZUnit.GetString());
    if (f == -1.0)
        f = 1.0;
    if (m_pImage->IsRelativeZ())
    {
        m_measImageMin = CMeasure(0.0, m_strZUnit);
        m_measImageMax = CMeasure(m_pImage->GetZAmplitude().GetValue("") * f, m_strZUnit);
    }
    else
    {
        m_measImageMin = CMeasure(m_pImage->GetMinimum() * f, m_strZUnit);
        m_measImageMax = CMeasure(m_pImage->GetMaximum() * f, m_strZUnit);
    }
    const double lfMin = m_measImageMin.GetValue("");
    const double lfMax = m_measImageMax.GetValue("");
    struct Edit_t
    {
        std::unique_ptr<CNumericColorEdit>* ppEdit;
        int nID;
        int nScrollID;
        const char* pszName;
        double lfValue;
    };
    for (const Edit_t& edit : {Edit_t{&m_pMinHeightEdit, IDC_EDIT_BEARING_PLOT_MINIMUM_HEIGHT,
                                      IDC_SCROLL_BEARING_PLOT_MIN_HEIGHT, "Minimun Height:", lfMin},
                               Edit_t{&m_pMaxHeightEdit, IDC_EDIT_BEARING_PLOT_MAXIMUM_HEIGHT,
                                      IDC_SCROLL_BEARING_PLOT_MAX_HEIGHT, "Maximun Height:", lfMax}})
    {
        *edit.ppEdit = MakeEdit(this);
        (*edit.ppEdit)
            ->SubclassEdit(edit.nID, this, true, INTEGER_DIGITS, HEIGHT_DECIMALS, true, edit.lfValue,
                           edit.pszName, -1, edit.nScrollID);
        (*edit.ppEdit)->SetSteps(1, 0.1, 0.01, 0.001);
        (*edit.ppEdit)->SetMinimum(lfMin, true);
        (*edit.ppEdit)->SetMaximum(lfMax, true);
    }
    m_pPointsEdit = MakeEdit(this);
    m_pPointsEdit->SubclassEdit(IDC_EDIT_BEARING_PLOT_NUMBER_OF_POINTS, this, false, INTEGER_DIGITS, 0, true,
                                m_nPoints, "Number of points:", -1, IDC_SCROLL_BEARING_PLOT_NUM_OF_POINTS);
    m_pPointsEdit->SetSteps(0, 1.0, 1.0, 1.0);
    m_pPointsEdit->SetMinimum(0.0, true);
    CString label;
    label.Format("Minimum Height(%s): ", m_strZUnit.GetString());
    SetDlgItemText(IDC_STATIC_BEARING_PLOT_MIN_HEIGHT, label);
    label.Format("Maximum Height(%s): ", m_strZUnit.GetString());
    SetDlgItemText(IDC_STATIC_BEARING_PLOT_MAX_HEIGHT, label);
    ShowChoices();
    m_measMinHeight = m_measImageMin;
    m_measMaxHeight = m_measImageMax;
    m_preview.InitPreview();
    Calculate();
    return TRUE;
}

void CDialogBearingPlot::ShowChoices()
{
    if (!m_hWnd)
        return;
    GetDlgItem(IDC_RADIO_BEARING_PLOT_FLOODED_VOLUME)->ShowWindow(m_bSurface ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME)->ShowWindow(m_bSurface ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_CHECK_BEARING_PLOT_IRONED_SURFACE)->ShowWindow(m_bSurface ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_RADIO_BEARING_PLOT_SURFACE, m_bSurface ? 1 : 0);
    CheckDlgButton(IDC_RADIO_BEARING_PLOT_VOLUME, m_bSurface ? 0 : 1);
    CheckDlgButton(IDC_RADIO_BEARING_PLOT_UNIT, m_bPercent ? 0 : 1);
    CheckDlgButton(IDC_RADIO_BEARING_PLOT_PERCENTAGE, m_bPercent ? 1 : 0);
    CheckDlgButton(IDC_RADIO_BEARING_PLOT_FLOODED_VOLUME, m_bFloodedVolume ? 1 : 0);
    CheckDlgButton(IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME, m_bFloodedVolume ? 0 : 1);
    CheckDlgButton(IDC_CHECK_BEARING_PLOT_IRONED_SURFACE, m_bIronedSurface ? 1 : 0);
    SetDlgItemText(IDC_RADIO_BEARING_PLOT_UNIT, m_bSurface ? m_strAreaUnit : m_strVolumeUnit);
}

void CDialogBearingPlot::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    const BOOL bIdle = IsProcessing() ? FALSE : TRUE;
    for (int nID : CHOICE_CONTROLS)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bIdle);
    // OK has nothing to give before the first result.
    if (CWnd* pOk = GetDlgItem(IDC_OK_BEARING_PLOT))
        pOk->EnableWindow(bIdle && m_pResult ? TRUE : FALSE);
    SetDlgItemText(ID_APPLY_BEARING_PLOT, IsProcessing() ? "Stop" : "Apply");
}

bool CDialogBearingPlot::CheckUnits() const
{
    if (m_bSurface && !m_bIronedSurface)
        return true;
    const CString zUnit = m_pImage->GetZUnit();
    if (Converts(zUnit, m_pImage->GetXAmplitude().GetUnit()) &&
        Converts(zUnit, m_pImage->GetYAmplitude().GetUnit()))
        return true;
    if (!UnitsMessageSilenced())
    {
        bool bSilence = false;
        ShowMessageBoxEx(MESSAGE_UNITS, MB_OK | MB_ICONINFORMATION, "", &bSilence, 0);
        if (bSilence)
            UnitsMessageSilenced() = true;
    }
    return false;
}

int CDialogBearingPlot::GetMode() const
{
    if (m_bSurface)
        return m_bIronedSurface ? CGraphProcessBearingPlot::MODE_IRONED_SURFACE
                                : CGraphProcessBearingPlot::MODE_SURFACE;
    return m_bFloodedVolume ? CGraphProcessBearingPlot::MODE_FLOODED_VOLUME
                            : CGraphProcessBearingPlot::MODE_OCCUPIED_VOLUME;
}

void CDialogBearingPlot::OnApply()
{
    if (IsProcessing())
    {
        StopRunningProcess();
        UpdateControlStates();
        return;
    }
    if (!m_pImage || !m_pMinHeightEdit)
        return;
    const double lfImageMax = m_measImageMax.GetValue("");
    for (CNumericColorEdit* pEdit : {m_pMinHeightEdit.get(), m_pMaxHeightEdit.get()})
        if (pEdit->GetValue() > lfImageMax)
            pEdit->SetValue(lfImageMax);
    const double lfPoints = m_pPointsEdit->GetValue();
    m_pPointsEdit->SetValue(
        std::clamp(std::trunc(lfPoints), static_cast<double>(MIN_POINTS), static_cast<double>(MAX_POINTS)));
    for (CNumericColorEdit* pEdit : {m_pMinHeightEdit.get(), m_pMaxHeightEdit.get(), m_pPointsEdit.get()})
        pEdit->Reformat();
    m_measMinHeight = CMeasure(m_pMinHeightEdit->GetValue(), m_strZUnit);
    m_measMaxHeight = CMeasure(m_pMaxHeightEdit->GetValue(), m_strZUnit);
    m_nPoints = static_cast<int>(m_pPointsEdit->GetValue());
    if (m_measMaxHeight.GetValue("") < m_measMinHeight.GetValue(""))
    {
        ShowMessageBox(MESSAGE_MAX_BELOW_MIN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!CheckUnits())
        return;
    auto* pProcess = new (std::nothrow) CGraphProcessBearingPlot(
        m_strZUnit, m_measXAmplitude, m_measYAmplitude, m_measMinHeight, m_measMaxHeight, m_nPoints,
        m_strAreaUnit, m_strVolumeUnit, m_bPercent, GetMode());
    if (!pProcess)
    {
        LogMessage("[CDialogBearingPlot::OnApply] No memory for the bearing plot process");
        return;
    }
    pProcess->SetStopTimeout(STOP_TIMEOUT_MS);
    StartProcess(pProcess, m_pImage.get(), nullptr);
    UpdateControlStates();
}

void CDialogBearingPlot::Calculate()
{
    if (IsProcessing())
        return;
    OnApply();
}

void CDialogBearingPlot::OnProcessFinished(CGraph** ppOutputs, int nOutputs)
{
    CGraph* pGraph = ppOutputs && nOutputs > 0 ? ppOutputs[0] : nullptr;
    for (int i = 1; ppOutputs && i < nOutputs; ++i)
        DeleteGraph(ppOutputs[i]);
    if (pGraph)
    {
        m_preview.SetGraph(pGraph);
        DeleteGraph(m_pResult);
        m_pResult = pGraph;
        if (m_hWnd)
            m_preview.Refresh(FALSE, TRUE);
    }
    UpdateControlStates();
}

bool CDialogBearingPlot::StopRunningProcess()
{
    if (!IsProcessing())
        return true;
    if (!m_pProcess->StopAndRelease())
    {
        LogMessage("[CDialogBearingPlot] The bearing plot did not stop within %lu ms; the dialog stays open",
                   static_cast<unsigned long>(STOP_TIMEOUT_MS));
        return false;
    }
    StopProcess();
    return true;
}

void CDialogBearingPlot::OnBearingOk()
{
    if (!StopRunningProcess())
        return;
    if (!m_pResult)
    {
        UpdateControlStates();
        return;
    }
    CString title;
    title.Format("Bearing Plot from %s", m_pImage ? m_pImage->GetTitle().GetString() : "");
    m_pResult->SetTitle(title);
    m_pImage.reset();
    EndDialog(IDOK);
}

void CDialogBearingPlot::OnBearingCancel()
{
    if (!StopRunningProcess())
        return;
    m_pImage.reset();
    EndDialog(IDCANCEL);
}

void CDialogBearingPlot::OnOK()
{
    OnApply();
}

void CDialogBearingPlot::OnCancel()
{
    OnBearingCancel();
}

void CDialogBearingPlot::OnSurface()
{
    m_bSurface = true;
    ShowChoices();
    Calculate();
}

void CDialogBearingPlot::OnVolume()
{
    m_bSurface = false;
    m_bIronedSurface = false;
    ShowChoices();
    Calculate();
}

void CDialogBearingPlot::OnUnit()
{
    m_bPercent = false;
    ShowChoices();
    if (m_bIronedSurface)
        OnApply();
    else
        Calculate();
}

void CDialogBearingPlot::OnPercentage()
{
    m_bPercent = true;
    ShowChoices();
    if (m_bIronedSurface)
        OnApply();
    else
        Calculate();
}

void CDialogBearingPlot::OnFloodedVolume()
{
    m_bFloodedVolume = true;
    ShowChoices();
    Calculate();
}

void CDialogBearingPlot::OnOccupiedVolume()
{
    m_bFloodedVolume = false;
    ShowChoices();
    Calculate();
}

void CDialogBearingPlot::OnIronedSurface()
{
    m_bIronedSurface = !m_bIronedSurface;
    ShowChoices();
    OnApply();
}
