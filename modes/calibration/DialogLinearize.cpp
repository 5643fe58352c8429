#include "modes/calibration/DialogLinearize.h"

#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ProgressInStatus.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/RealPoint.h"
#include "foundation/ZoltMessages.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "modes/calibration/ExponentialCorrection.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* FIT_CAPTION = "Non Linear Fit";
constexpr const char* STOP_CAPTION = "Stop";
constexpr int C_AND_I_DECIMALS = 8;
constexpr int ANY_DIGITS = 0x7fff;
// The controls a running fit holds disabled.
constexpr UINT LOCKED_CONTROLS[] = {IDCANCEL, IDC_BUTTON_IMG1, IDC_BUTTON_COPY_C_I_TO_ACQUISITION};

// Posts the notice; a point that cannot be posted is freed here.
void Notify(HWND hWnd, WPARAM wParam, CRealPoint* pPoint = nullptr)
{
    if (!hWnd || !::PostMessage(hWnd, WM_PROGRESS_IN_STATUS, wParam, reinterpret_cast<LPARAM>(pPoint)))
        delete pPoint;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogLinearize, CDialogResizing)
ON_COMMAND(IDC_BUTTON_FIT, &CDialogLinearize::OnFit)
ON_COMMAND(IDC_BUTTON_COPY_C_I_TO_ACQUISITION, &CDialogLinearize::OnCopyToAcquisition)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CDialogLinearize::OnProgressInStatus)
END_MESSAGE_MAP()

CDialogLinearize::CDialogLinearize(CWnd* pParent) : CDialogResizing(IDD_DIALOG_LINEARIZE, pParent)
{
    SetTemplateInDialogUnits(250, 190,
                             {
                                 {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_IMG1},
                                 {"Static", " C:", 0, 165, 9, 15, 8, IDC_STATIC_COEA0},
                                 {"Edit", "", WS_TABSTOP, 182, 7, 62, 12, IDC_EDIT1_COEA0},
                                 {"Static", " I:", 0, 165, 25, 15, 8, IDC_STATIC_COEB0},
                                 {"Edit", "", WS_TABSTOP, 182, 23, 62, 12, IDC_EDIT1_COEB0},
                                 {"Button", FIT_CAPTION, WS_TABSTOP, 165, 45, 79, 14, IDC_BUTTON_FIT},
                                 {"Button", "Copy values to Acquisition", WS_TABSTOP, 165, 65, 79, 14,
                                  IDC_BUTTON_COPY_C_I_TO_ACQUISITION},
                                 {"Button", "Close", WS_TABSTOP, 194, 170, 50, 14, IDCANCEL},
                             });
    m_thread.SetFunction(&CDialogLinearize::FitThreadProc, this);
}

CDialogLinearize::~CDialogLinearize()
{
    // A fit still running here was not stopped by the close: end it before the image goes.
    if (m_bFitRunning && !m_thread.Stop(TRUE))
        LogMessage("[CDialogLinearize] The fit did not end within its bound");
    m_preview.SetGraph(nullptr);
}

void CDialogLinearize::SetImage(const CImageSTM* pImage)
{
    std::unique_ptr<CImageSTM> pCopy;
    if (pImage)
    {
        pCopy.reset(new (std::nothrow) CImageSTM(*pImage));
        if (!pCopy)
            LogMessage("[CDialogLinearize] No memory for a copy of \"%s\"", pImage->GetTitle().GetString());
    }
    m_preview.SetGraph(nullptr);
    m_pSource = std::move(pCopy);
    m_preview.SetGraph(m_pSource.get());
}

BOOL CDialogLinearize::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    m_hNotified = GetSafeHwnd();
    m_preview.SubclassDlgItem(static_cast<int>(IDC_BUTTON_IMG1), this);
    SIZE removed{};
    m_preview.MakeSquare(&removed);
    m_preview.InitPreview();
    m_editC.SubclassEdit(static_cast<int>(IDC_EDIT1_COEA0), this, true, ANY_DIGITS, C_AND_I_DECIMALS, true,
                         0.0, "C");
    m_editI.SubclassEdit(static_cast<int>(IDC_EDIT1_COEB0), this, true, ANY_DIGITS, C_AND_I_DECIMALS, true,
                         0.0, "I");
    WarnMissingDirections();
    // The fit works on the image's column profile; a map of marked points needs the lattice pairs.
    if (CWnd* pFit = GetDlgItem(static_cast<int>(IDC_BUTTON_FIT)))
        pFit->EnableWindow(m_pSource && !m_pSource->IsCenterMap() ? TRUE : FALSE);
    return TRUE;
}

void CDialogLinearize::WarnMissingDirections() const
{
    CImageHeader* pHeader = m_pSource ? m_pSource->GetHeader() : nullptr;
    if (!pHeader)
        return;
    if (pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_X_SCANNING_DIRECTION).IsEmpty())
        ShowMessageBox("X direction not found in header. We will assume \"Forward\"", MB_OK | MB_ICONWARNING);
    if (pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Y_SCANNING_DIRECTION).IsEmpty())
        ShowMessageBox("Y direction not found in header. We will assume \"Down\"", MB_OK | MB_ICONWARNING);
}

void CDialogLinearize::EnableFitControls(bool bEnable)
{
    for (const UINT nID : LOCKED_CONTROLS)
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogLinearize::OnFit()
{
    if (m_bFitRunning)
    {
        StopFit();
        return;
    }
    if (!m_pSource)
        return;
    EnableFitControls(false);
    m_pProgress.reset(new (std::nothrow)
                          CProgressInStatus("Calculating", CExponentialCorrection::MAX_PASSES));
    m_bFitRunning = true;
    if (!m_thread.Start())
    {
        LogMessage("[CDialogLinearize::OnFit] The fit could not start");
        m_bFitRunning = false;
        m_pProgress.reset();
        EnableFitControls(true);
    }
}

void CDialogLinearize::StopFit()
{
    if (!m_thread.Stop(TRUE))
        LogMessage("[CDialogLinearize::StopFit] The fit did not end within its bound");
    m_bFitRunning = false;
    m_pProgress.reset();
    EnableFitControls(true);
    SetDlgItemText(static_cast<int>(IDC_BUTTON_FIT), FIT_CAPTION);
}

UINT CDialogLinearize::FitThreadProc(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogLinearize*>(pThread->m_pData);
    const HWND hWnd = pDialog->m_hNotified;
    Notify(hWnd, NOTICE_CAPTION);
    CExponentialCorrection correction;
    correction.Run(
        *pDialog->m_pSource, [pThread] { return pThread->m_bStopThread.load() != FALSE; },
        [hWnd](int iCode, double lfC, double lfI)
        {
            if (iCode == CExponentialCorrection::NOTICE_PASS)
                Notify(hWnd, NOTICE_STEP);
            else if (iCode == CExponentialCorrection::NOTICE_RESULT)
                Notify(hWnd, NOTICE_RESULT, new (std::nothrow) CRealPoint(lfC, lfI));
        });
    Notify(hWnd, NOTICE_ENDED);
    Notify(hWnd, NOTICE_CAPTION);
    return 0;
}

LRESULT CDialogLinearize::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case NOTICE_STEP:
        if (m_pProgress)
            m_pProgress->StepIt();
        break;
    case NOTICE_ENDED:
        m_bFitRunning = false;
        m_pProgress.reset();
        EnableFitControls(true);
        break;
    case NOTICE_CAPTION:
        SetDlgItemText(static_cast<int>(IDC_BUTTON_FIT), m_bFitRunning ? STOP_CAPTION : FIT_CAPTION);
        break;
    case NOTICE_RESULT:
        if (auto* pPoint = reinterpret_cast<CRealPoint*>(lParam))
        {
            m_editC.SetValue(pPoint->x * C_DISPLAY_FACTOR);
            m_editI.SetValue(pPoint->y);
            delete pPoint;
        }
        break;
    default:
        break;
    }
    return 0;
}

void CDialogLinearize::OnCopyToAcquisition()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (auto* pBar =
            pFrame ? dynamic_cast<CDialogNonLinearSettings*>(pFrame->m_pDialogNonLinearSettings) : nullptr;
        pBar && pBar->GetSafeHwnd())
    {
        pBar->SetValues(m_editC.GetValue(), m_editI.GetValue());
        return;
    }
    // An acquisition whose bar was never opened still takes them; its end writes them.
    if (CNonLinearData* pData = GetNonLinearData())
    {
        pData->C = GetC();
        pData->I = GetI();
        return;
    }
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_C, GetC());
        pIni->SetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_I, GetI());
    }
}

void CDialogLinearize::OnCancel()
{
    if (m_bFitRunning)
        StopFit();
    EndDialog(IDCANCEL);
}
