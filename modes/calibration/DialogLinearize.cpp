#include "modes/calibration/DialogLinearize.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/PiezoFile.h"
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
#include "modes/calibration/DialogLoadPiezoValues.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "modes/calibration/DialogSavePiezoValues.h"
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
constexpr UINT A_EDITS[] = {IDC_EDIT1_COEA0, IDC_EDIT1_COEA1, IDC_EDIT1_COEA2};
constexpr UINT B_EDITS[] = {IDC_EDIT1_COEB0, IDC_EDIT1_COEB1, IDC_EDIT1_COEB2};
constexpr UINT A_STATICS[] = {IDC_STATIC_COEA0, IDC_STATIC_COEA1, IDC_STATIC_COEA2};
constexpr UINT B_STATICS[] = {IDC_STATIC_COEB0, IDC_STATIC_COEB1, IDC_STATIC_COEB2};
constexpr const char* A_LABELS[] = {"a0:", "a1:", "a2:"};
constexpr const char* B_LABELS[] = {"b0:", "b1:", "b2:"};
constexpr int COEFFICIENT_DECIMALS = 6;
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
ON_COMMAND(IDC_BUTTON_SAVES, &CDialogLinearize::OnSave)
ON_COMMAND(IDC_BUTTON_LOADS, &CDialogLinearize::OnLoad)
ON_COMMAND(IDC_BUTTON_COPY_C_I_TO_ACQUISITION, &CDialogLinearize::OnCopyToAcquisition)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CDialogLinearize::OnProgressInStatus)
END_MESSAGE_MAP()

CDialogLinearize::CDialogLinearize(int iMode, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_LINEARIZE, pParent), m_iMode(iMode)
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_IMG1},
    };
    // Exponential mode shows only the first of each group, as C and I.
    const int nShown = IsParabolic() ? COEFFICIENTS : 1;
    for (int i = 0; i < nShown; ++i)
    {
        const int y = 7 + 16 * i;
        items.push_back({"Static", IsParabolic() ? A_LABELS[i] : " C:", 0, 165, y + 2, 15, 8, A_STATICS[i]});
        items.push_back({"Edit", "", WS_TABSTOP, 182, y, 62, 12, A_EDITS[i]});
        items.push_back({"Static", IsParabolic() ? B_LABELS[i] : " I:", 0, 165, y + 2 + 16 * nShown, 15, 8,
                         B_STATICS[i]});
        items.push_back({"Edit", "", WS_TABSTOP, 182, y + 16 * nShown, 62, 12, B_EDITS[i]});
    }
    const int yButtons = 12 + 32 * nShown;
    if (IsParabolic())
        items.insert(items.end(),
                     {{"Button", "File", BS_GROUPBOX, 162, yButtons, 85, 34, IDC_STATIC_LINEARIZE_FILE},
                      {"Button", "Save", WS_TABSTOP, 167, yButtons + 13, 36, 14, IDC_BUTTON_SAVES},
                      {"Button", "Load", WS_TABSTOP, 206, yButtons + 13, 36, 14, IDC_BUTTON_LOADS},
                      {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 138, 170, 50, 14, IDOK},
                      {"Button", "Cancel", WS_TABSTOP, 194, 170, 50, 14, IDCANCEL}});
    else
        items.insert(items.end(), {{"Button", FIT_CAPTION, WS_TABSTOP, 165, yButtons, 79, 14, IDC_BUTTON_FIT},
                                   {"Button", "Copy values to Acquisition", WS_TABSTOP, 165, yButtons + 20,
                                    79, 14, IDC_BUTTON_COPY_C_I_TO_ACQUISITION},
                                   {"Button", "Close", WS_TABSTOP, 194, 170, 50, 14, IDCANCEL}});
    SetTemplateInDialogUnits(250, 190, items);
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
    m_pResult.reset(m_pSource ? new (std::nothrow) CImageSTM(*m_pSource) : nullptr);
    m_preview.SetGraph(m_pSource.get());
}

BOOL CDialogLinearize::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(IsParabolic() ? CAPTION_PARABOLIC : CAPTION);
    m_hNotified = GetSafeHwnd();
    m_preview.SubclassDlgItem(static_cast<int>(IDC_BUTTON_IMG1), this);
    SIZE removed{};
    m_preview.MakeSquare(&removed);
    m_preview.InitPreview();
    const int nShown = IsParabolic() ? COEFFICIENTS : 1;
    const int iDecimals = IsParabolic() ? COEFFICIENT_DECIMALS : C_AND_I_DECIMALS;
    for (int i = 0; i < nShown; ++i)
    {
        m_tEditsA[static_cast<std::size_t>(i)].SubclassEdit(static_cast<int>(A_EDITS[i]), this, true,
                                                            ANY_DIGITS, iDecimals, true, 0.0,
                                                            IsParabolic() ? A_LABELS[i] : "C");
        m_tEditsB[static_cast<std::size_t>(i)].SubclassEdit(static_cast<int>(B_EDITS[i]), this, true,
                                                            ANY_DIGITS, iDecimals, true, 0.0,
                                                            IsParabolic() ? B_LABELS[i] : "I");
    }
    if (IsParabolic())
    {
        ShowFileCoefficients();
        return TRUE;
    }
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
            m_tEditsA[0].SetValue(pPoint->x * C_DISPLAY_FACTOR);
            m_tEditsB[0].SetValue(pPoint->y);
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
        pBar->SetValues(m_tEditsA[0].GetValue(), m_tEditsB[0].GetValue());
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

void CDialogLinearize::ShowFileCoefficients()
{
    const CPiezoFile* pFile = GetPiezoFile();
    if (!pFile)
        return;
    float tfA[CPiezoFile::COEFFICIENTS] = {};
    float tfB[CPiezoFile::COEFFICIENTS] = {};
    float tfInvA[CPiezoFile::COEFFICIENTS] = {};
    float tfInvB[CPiezoFile::COEFFICIENTS] = {};
    pFile->GetCoefficients(tfA, tfB, tfInvA, tfInvB);
    for (int i = 0; i < COEFFICIENTS && i < CPiezoFile::COEFFICIENTS; ++i)
    {
        m_tEditsA[static_cast<std::size_t>(i)].SetValue(tfA[i]);
        m_tEditsB[static_cast<std::size_t>(i)].SetValue(tfB[i]);
    }
}

void CDialogLinearize::OnSave()
{
    CPiezoFile* pFile = GetPiezoFile();
    if (!pFile || !m_pSource)
        return;
    // The spans in DAC units of the +-150 V range.
    const auto span = [](double lfAngstrom, double lfCalibration)
    {
        const double lfDac = lfAngstrom / lfCalibration * 65536.0 / 300.0;
        return std::isfinite(lfDac) ? static_cast<int>(std::clamp(lfDac, -2147483648.0, 2147483647.0)) : 0;
    };
    pFile->SetImageRows(m_pSource->GetRows());
    pFile->SetImageColumns(m_pSource->GetColumns());
    pFile->SetSizeX(span(m_pSource->GetXAmplitudeInUnit("\xC5"), m_pSource->GetXCalibrationInUnit("\xC5/V")));
    pFile->SetSizeY(span(m_pSource->GetYAmplitudeInUnit("\xC5"), m_pSource->GetYCalibrationInUnit("\xC5/V")));
    CDialogSavePiezoValues dialog(this);
    dialog.DoModal();
}

void CDialogLinearize::OnLoad()
{
    CDialogLoadPiezoValues dialog(this, CString(), true);
    if (dialog.DoModal() == IDCANCEL)
        ShowFileCoefficients();
}

void CDialogLinearize::OnOK()
{
    if (IsParabolic())
        EndDialog(IDOK);
}

void CDialogLinearize::OnCancel()
{
    if (m_bFitRunning)
        StopFit();
    EndDialog(IDCANCEL);
}
