#include "process/DialogDilation.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "data/ImageSTM.h"
#include "data/ZoltImage.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "process/GraphProcessDilation.h"
#include "resources/Resource.h"
#include "shell/GraphProcessRun.h"

namespace
{
constexpr int RADIUS_DIGITS = 6;
// Every control but the Dilate button waits while a run goes on.
constexpr int CONTROLS_WHILE_IDLE[] = {IDC_BUTTON_IMG_DILATION,
                                       IDC_STATIC_TIP_RADIUS_X,
                                       IDC_EDIT_DILATION_RADIUS_X,
                                       IDC_STATIC_TIP_RADIUS_Y,
                                       IDC_EDIT_DILATION_RADIUS_Y,
                                       IDOK,
                                       IDCANCEL};
} // namespace

BEGIN_MESSAGE_MAP(CDialogDilation, CDialogResizing)
ON_COMMAND(ID_BUTTON_DILATE, &CDialogDilation::OnDilate)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogDilation::OnRadiusChanged)
END_MESSAGE_MAP()

CDialogDilation::CDialogDilation(const CImageSTM* pImage, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_DILATION, pParent), m_editX(this), m_editY(this)
{
    if (pImage)
    {
        m_pSource.reset(new (std::nothrow) CImageSTM(pImage));
        m_pResult = new (std::nothrow) CImageSTM(pImage);
        if (!m_pSource || !m_pResult)
            LogMessage("[CDialogDilation] No memory for the copies of the image");
        m_lfRadiusX = m_lfRadiusY =
            std::max(pImage->GetXAmplitudeInUnit("nm"), pImage->GetYAmplitudeInUnit("nm")) / 100.0;
    }
    m_strProcessing = "Dilating Image, please wait";
    SetTemplateInDialogUnits(
        250, 190,
        {{"Button", "", BS_OWNERDRAW, 5, 5, 170, 170, IDC_BUTTON_IMG_DILATION},
         {"Static", "X Tip radius (nm):", 0, 182, 8, 64, 10, IDC_STATIC_TIP_RADIUS_X},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 182, 20, 60, 12, IDC_EDIT_DILATION_RADIUS_X},
         {"Static", "Y Tip radius (nm):", 0, 182, 38, 64, 10, IDC_STATIC_TIP_RADIUS_Y},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 182, 50, 60, 12, IDC_EDIT_DILATION_RADIUS_Y},
         {"Button", "Dilate", WS_TABSTOP, 182, 74, 60, 14, ID_BUTTON_DILATE},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 182, 142, 60, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 182, 160, 60, 14, IDCANCEL}});
}

CDialogDilation::~CDialogDilation()
{
    // The worker reads the source: it must have ended before the copy goes.
    StopProcess();
    m_preview.SetGraph(nullptr);
    DeleteGraph(m_pResult);
}

void CDialogDilation::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG_DILATION, m_preview);
}

BOOL CDialogDilation::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    if (auto* pResult = dynamic_cast<CImageSTM*>(m_pResult))
        pResult->UpdateLimits();
    for (auto [pEdit, nID, lfValue, pszName] :
         {std::tuple{&m_editX, IDC_EDIT_DILATION_RADIUS_X, m_lfRadiusX, "Tip Radius X"},
          std::tuple{&m_editY, IDC_EDIT_DILATION_RADIUS_Y, m_lfRadiusY, "Tip Radius Y"}})
    {
        pEdit->SubclassEdit(nID, this, false, RADIUS_DIGITS, 1, true, lfValue, pszName);
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
        pEdit->SetMinimum(0.0, true);
    }
    m_bInitialised = true;
    m_preview.SetGraph(m_pResult);
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    m_preview.InitPreview();
    m_preview.Refresh(FALSE, TRUE);
    UpdateControlStates();
    return TRUE;
}

LRESULT CDialogDilation::OnRadiusChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised)
        return 0;
    if (reinterpret_cast<CNumericEdit*>(lParam) == &m_editX && m_editX.GetValue() != m_lfRadiusX)
    {
        m_lfRadiusX = m_lfRadiusY = m_editX.GetValue();
        m_editY.SetValue(m_lfRadiusY, false, true);
    }
    m_lfRadiusY = m_editY.GetValue();
    return 0;
}

void CDialogDilation::OnDilate()
{
    if (IsProcessing())
    {
        StopProcess();
        UpdateControlStates();
        return;
    }
    if (!m_pSource)
        return;
    auto* pProcess = new (std::nothrow) CGraphProcessDilation(m_lfRadiusX, m_lfRadiusY);
    if (!pProcess)
    {
        LogMessage("[CDialogDilation::OnDilate] No memory for the dilation");
        return;
    }
    m_lfRunRadiusX = m_lfRadiusX;
    m_lfRunRadiusY = m_lfRadiusY;
    StartProcess(pProcess, m_pSource.get(), nullptr);
    UpdateControlStates();
}

void CDialogDilation::OnProcessFinished(CGraph** ppOutputs, int nOutputs)
{
    CGraph* pOutput = ppOutputs && nOutputs > 0 ? ppOutputs[0] : nullptr;
    for (int i = 1; ppOutputs && i < nOutputs; ++i)
        DeleteGraph(ppOutputs[i]);
    if (pOutput)
    {
        if (CImageHeader* pHeader =
                dynamic_cast<CZoltImage*>(pOutput) ? static_cast<CZoltImage*>(pOutput)->GetHeader() : nullptr)
        {
            pHeader->SetNumber(SECTION, KEY_X_RADIUS, m_lfRunRadiusX);
            pHeader->SetNumber(SECTION, KEY_Y_RADIUS, m_lfRunRadiusY);
        }
        m_preview.SetGraph(nullptr);
        DeleteGraph(m_pResult);
        m_pResult = pOutput;
        m_preview.SetGraph(m_pResult);
        if (m_hWnd)
            m_preview.Refresh(FALSE, TRUE);
    }
    UpdateControlStates();
}

void CDialogDilation::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    const BOOL bIdle = IsProcessing() ? FALSE : TRUE;
    for (int nID : CONTROLS_WHILE_IDLE)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bIdle);
    SetDlgItemText(ID_BUTTON_DILATE, IsProcessing() ? "Stop" : "Dilate");
}

void CDialogDilation::OnOK()
{
    if (IsProcessing())
        return;
    EndDialog(IDOK);
}

void CDialogDilation::OnCancel()
{
    // Escape and the close box come here too: refused while a run goes on.
    if (IsProcessing())
        return;
    EndDialog(IDCANCEL);
}
