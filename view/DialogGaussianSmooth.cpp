#include "view/DialogGaussianSmooth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <tuple>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "process/GraphProcessMatrixConvolution.h"
#include "resources/Resource.h"
#include "shell/GraphProcessRun.h"
#include "view/ImageWindows.h"

namespace
{
constexpr int DECAY_DIGITS = 5;
// Every control but Apply waits while a run goes on.
constexpr int CONTROLS_WHILE_IDLE[] = {IDCANCEL,
                                       IDC_BUTTON_IMG_GS_UNFILTERED,
                                       IDC_BUTTON_IMG_GS_FILTERED,
                                       IDC_STATIC_GS_X_DECAY_DISTANCE,
                                       IDC_EDIT_GS_X_DECAY_DISTANCE,
                                       IDC_SCROLL_GS_X_DECAY_DISTANCE,
                                       IDC_STATIC_GS_Y_DECAY_DISTANCE,
                                       IDC_EDIT_GS_Y_DECAY_DISTANCE,
                                       IDC_SCROLL_GS_Y_DECAY_DISTANCE};

// The exponent's share of an offset d for the decay distance: the weight is 0.1 at d = decay. A
// decay of 0 is the limit of a Gaussian narrowing to its centre line.
double Exponent(int d, int iDecay)
{
    if (iDecay == 0)
        return d == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return d * d * -std::log(0.1) / (static_cast<double>(iDecay) * iDecay);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogGaussianSmooth, CDialogResizing)
ON_COMMAND(ID_BUTTON_GS_APPLY, &CDialogGaussianSmooth::OnApply)
ON_COMMAND(ID_BUTTON_GS_CREATE_WND, &CDialogGaussianSmooth::OnCreateWindow)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogGaussianSmooth::OnDecayChanged)
END_MESSAGE_MAP()

BOOL CDialogGaussianSmooth::BuildKernel(int iDecayX, int iDecayY, int iLargerSide, CMx<double>& kernel)
{
    iDecayX = std::clamp(iDecayX, 0, std::max(0, iLargerSide));
    iDecayY = std::clamp(iDecayY, 0, std::max(0, iLargerSide));
    const int n = std::max(iDecayX, iDecayY) + 1;
    if (!kernel.SetSize(n, n))
    {
        LogMessage("[CDialogGaussianSmooth::BuildKernel] No memory for a kernel of %d x %d", n, n);
        return FALSE;
    }
    const int c = n / 2;
    double lfSum = 0.0;
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k)
        {
            kernel[r][k] = std::exp(-(Exponent(k - c, iDecayX) + Exponent(r - c, iDecayY)));
            lfSum += kernel[r][k];
        }
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k)
            kernel[r][k] /= lfSum;
    return TRUE;
}

CDialogGaussianSmooth::CDialogGaussianSmooth(const CImageSTM* pImage, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_GAUSSIAN_SMOOTH, pParent), m_editX(this), m_editY(this)
{
    if (pImage)
    {
        m_pSource.reset(new (std::nothrow) CImageSTM(pImage));
        if (m_pSource)
            m_pSource->SetPalette(pImage->GetPalette());
        else
            LogMessage("[CDialogGaussianSmooth] No memory for a copy of the image");
    }
    m_mxKernel.SetSize(2, 2);
    m_strProcessing = "Smoothing...";
    SetTemplateInDialogUnits(
        390, 210,
        {{"Static", "Raw data", SS_CENTER, 5, 5, 150, 10, IDC_STATIC},
         {"Static", "Filtered data", SS_CENTER, 160, 5, 150, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 5, 18, 150, 150, IDC_BUTTON_IMG_GS_UNFILTERED},
         {"Button", "", BS_OWNERDRAW, 160, 18, 150, 150, IDC_BUTTON_IMG_GS_FILTERED},
         {"Static", "X  Decay Distance (matrix points)", 0, 316, 18, 70, 18, IDC_STATIC_GS_X_DECAY_DISTANCE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 316, 38, 56, 12, IDC_EDIT_GS_X_DECAY_DISTANCE},
         {"ScrollBar", "", SBS_VERT, 373, 38, 10, 12, IDC_SCROLL_GS_X_DECAY_DISTANCE},
         {"Static", "Y  Decay Distance (matrix points)", 0, 316, 58, 70, 18, IDC_STATIC_GS_Y_DECAY_DISTANCE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 316, 78, 56, 12, IDC_EDIT_GS_Y_DECAY_DISTANCE},
         {"ScrollBar", "", SBS_VERT, 373, 78, 10, 12, IDC_SCROLL_GS_Y_DECAY_DISTANCE},
         {"Button", "Apply", BS_DEFPUSHBUTTON | WS_TABSTOP, 316, 110, 66, 14, ID_BUTTON_GS_APPLY},
         {"Button", "Create Window", WS_TABSTOP, 316, 130, 66, 14, ID_BUTTON_GS_CREATE_WND},
         {"Button", "Exit", WS_TABSTOP, 316, 154, 66, 14, IDCANCEL}});
}

CDialogGaussianSmooth::~CDialogGaussianSmooth()
{
    // The worker reads the source: it must have ended before the copy goes.
    StopProcess();
    m_previewRaw.SetGraph(nullptr);
    m_previewFiltered.SetGraph(nullptr);
}

void CDialogGaussianSmooth::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG_GS_UNFILTERED, m_previewRaw);
    DDX_Control(pDX, IDC_BUTTON_IMG_GS_FILTERED, m_previewFiltered);
}

CGraphProcess* CDialogGaussianSmooth::NewProcess()
{
    const int iLargerSide = m_pSource ? std::max(m_pSource->GetRows(), m_pSource->GetColumns()) : 0;
    if (!BuildKernel(m_iDecayX, m_iDecayY, iLargerSide, m_mxKernel))
        return nullptr;
    auto* pProcess = new (std::nothrow) CGraphProcessMatrixConvolution(true, &m_mxKernel);
    if (!pProcess)
        LogMessage("[CDialogGaussianSmooth] No memory for the smoothing");
    return pProcess;
}

BOOL CDialogGaussianSmooth::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    for (auto [pEdit, nID, nScrollID, iValue, pszName] :
         {std::tuple{&m_editX, IDC_EDIT_GS_X_DECAY_DISTANCE, IDC_SCROLL_GS_X_DECAY_DISTANCE, m_iDecayX,
                     "X decay distance"},
          std::tuple{&m_editY, IDC_EDIT_GS_Y_DECAY_DISTANCE, IDC_SCROLL_GS_Y_DECAY_DISTANCE, m_iDecayY,
                     "Y decay distance"}})
    {
        pEdit->SubclassEdit(nID, this, false, DECAY_DIGITS, 1, true, iValue, pszName, -1, nScrollID);
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
        pEdit->SetMinimum(0.0, true);
    }
    m_bInitialised = true;
    SIZE removed = {};
    m_previewRaw.SetGraph(m_pSource.get());
    m_previewRaw.MakeSquare(&removed);
    m_previewRaw.InitPreview();
    m_previewRaw.Refresh(FALSE, TRUE);
    m_previewFiltered.MakeSquare(&removed);
    m_previewFiltered.InitPreview();
    if (m_pSource)
    {
        CGraph* pOutput = nullptr;
        RunOne(NewProcess(), m_pSource.get(), &pOutput);
        m_pResult.reset(dynamic_cast<CImageSTM*>(pOutput));
        if (pOutput && !m_pResult)
            DeleteGraph(pOutput);
        if (m_pResult)
            m_pResult->SetPalette(m_pSource->GetPalette());
    }
    ShowResult();
    return TRUE;
}

LRESULT CDialogGaussianSmooth::OnDecayChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised)
        return 0;
    if (reinterpret_cast<CNumericEdit*>(lParam) == &m_editX &&
        static_cast<int>(m_editX.GetValue()) != m_iDecayX)
    {
        m_iDecayX = m_iDecayY = static_cast<int>(m_editX.GetValue());
        m_editY.SetValue(m_iDecayY, false, true);
    }
    m_iDecayY = static_cast<int>(m_editY.GetValue());
    return 0;
}

void CDialogGaussianSmooth::OnApply()
{
    if (IsProcessing())
    {
        StopProcess();
        UpdateControlStates();
        return;
    }
    if (!m_pSource)
        return;
    if (CGraphProcess* pProcess = NewProcess())
        StartProcess(pProcess, m_pSource.get(), this);
    UpdateControlStates();
}

void CDialogGaussianSmooth::OnOK()
{
    OnApply();
}

void CDialogGaussianSmooth::OnProcessFinished(CGraph** ppOutputs, int nOutputs)
{
    CGraph* pOutput = ppOutputs && nOutputs > 0 ? ppOutputs[0] : nullptr;
    for (int i = 1; ppOutputs && i < nOutputs; ++i)
        DeleteGraph(ppOutputs[i]);
    m_previewFiltered.SetGraph(nullptr);
    m_pResult.reset(dynamic_cast<CImageSTM*>(pOutput));
    if (pOutput && !m_pResult)
        DeleteGraph(pOutput);
    if (m_pResult && m_pSource)
    {
        // The smoothed heights keep the source's unit.
        const CString unit = m_pSource->GetZAmplitude().GetUnit();
        m_pResult->SetZAmplitude(CMeasure(m_pResult->GetZAmplitude().GetValue(unit), unit));
        m_pResult->SetPalette(m_pSource->GetPalette());
    }
    ShowResult();
}

void CDialogGaussianSmooth::ShowResult()
{
    m_previewFiltered.SetGraph(m_pResult.get());
    if (m_hWnd)
        m_previewFiltered.Refresh(FALSE, TRUE);
    UpdateControlStates();
}

void CDialogGaussianSmooth::OnCreateWindow()
{
    if (IsProcessing())
        return;
    if (IsMultiple())
    {
        ApplyAndOpenReporting(*this, "CDialogGaussianSmooth::OnCreateWindow");
        return;
    }
    if (!m_pResult)
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(m_pResult.get());
    if (!pCopy)
    {
        LogMessage("[CDialogGaussianSmooth::OnCreateWindow] No memory for a copy of the result");
        return;
    }
    bool bReturnView = false;
    OpenGraphInNewStmDocument(pCopy, CGraphProcessMatrixConvolution::NAME_GAUSSIAN, bReturnView, "");
}

void CDialogGaussianSmooth::UpdateControlStates()
{
    if (!m_hWnd)
        return;
    const BOOL bIdle = IsProcessing() ? FALSE : TRUE;
    for (int nID : CONTROLS_WHILE_IDLE)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bIdle);
    if (CWnd* pCreate = GetDlgItem(ID_BUTTON_GS_CREATE_WND))
        pCreate->EnableWindow(bIdle && m_pResult ? TRUE : FALSE);
    SetDlgItemText(ID_BUTTON_GS_APPLY, IsProcessing() ? "Stop" : "Apply");
}

void CDialogGaussianSmooth::OnCancel()
{
    // Escape and the close box come here too: refused while a run goes on.
    if (IsProcessing())
        return;
    EndDialog(IDCANCEL);
}
