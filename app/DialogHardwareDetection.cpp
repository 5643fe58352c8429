#include "app/DialogHardwareDetection.h"

#include <memory>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "app/InstanceRegistry.h"
#include "app/ZoltApp.h"
#include "controls/SplashScreenExStatic.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/DC.h"
#include "platform/ui/SystemMetrics.h"

BEGIN_MESSAGE_MAP(CDialogHardwareDetection, CDialog)
ON_WM_TIMER()
ON_WM_KEYUP()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_SPLASH_CLOSE, &CDialogHardwareDetection::OnSplashClicked)
ON_MESSAGE(WM_HARDWARE_DETECTED, &CDialogHardwareDetection::OnHardwareDetected)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr DWORD DSP_M6701 = 0x01;
constexpr DWORD DSP_M6713 = 0x02;
constexpr DWORD DSP_C6678 = 0x04;

constexpr int PICTURE_SYSTEM = 11;
constexpr int PICTURE_TEXT = 13;
constexpr int LAYOUT_WIDTH = 906;
constexpr int LAYOUT_HEIGHT = 430;
// Older systems draw the pictures without fading.
constexpr DWORD STYLE_OLD_SYSTEMS = 68;
constexpr DWORD STYLE = 71;
constexpr int WINDOWS_XP = 7;
constexpr COLORREF WHITE = RGB(255, 255, 255);
const CRect TEXT_AREA(30, 10, 675, 108);
const CRect CLICK_AREA(676, 25, 868, 85);
constexpr char DETECTING[] = "Detecting Hardware";

struct DspRow_t
{
    DWORD dwBit;
    int iPicture;
    const char* pszLine;
};
constexpr DspRow_t DSP_ROWS[] = {
    {DSP_M6701, 14, "    >> M6701 based control system.\n"},
    {DSP_M6713, 16, "    >> M6713 based control system.\n"},
    {DSP_C6678, 17, "    >> C6678 based control system.\n"},
};
constexpr int PICTURE_NO_DSP = 15;

// First matching row wins; the unit's own line, then the extension's line when there is one.
struct UnitRow_t
{
    DWORD dwBit;
    int iUnitPicture;
    int iDetailPicture;
    const char* pszUnitLine;
    const char* pszDetailLine;
};
constexpr char TESSAREL_LINE[] = "    >> Tessarel control system.\n";
constexpr char AMPLIQ_LINE[] = "    >> Ampliq control system.\n";
constexpr UnitRow_t UNIT_ROWS[] = {
    {0x08, 18, 21, TESSAREL_LINE, "    >> Tessarel with 2 Dynamic Boards.\n"},
    {0x04, 18, 20, TESSAREL_LINE, "    >> Tessarel with Dynamic Board.\n"},
    {0x02, 18, 22, TESSAREL_LINE, nullptr},
    {0x40, 26, 24, AMPLIQ_LINE, "    >> Ampliq with 2 Lock-In.\n"},
    {0x20, 26, 23, AMPLIQ_LINE, "    >> Ampliq with Lock-In.\n"},
    {0x10, 26, 25, AMPLIQ_LINE, nullptr},
};
constexpr int PICTURE_NO_UNIT = 19;
constexpr int PICTURE_NO_DETAIL = 22;

// The text-line order of the units differs from the pictures': the plain unit first.
constexpr DWORD UNIT_TEXT_ORDER[] = {0x02, 0x04, 0x08, 0x10, 0x20, 0x40};

const UnitRow_t* FindUnitRow(DWORD dwBit)
{
    for (const UnitRow_t& row : UNIT_ROWS)
        if (row.dwBit == dwBit)
            return &row;
    return nullptr;
}
} // namespace

CDialogHardwareDetection::CDialogHardwareDetection(int iMode, CWnd* pParent)
    : CDialog(IDD_DIALOG_HARDWARE_DETECTION, pParent), CZoltExtendedGUI(this), m_iMode(iMode)
{
    if (CZoltApp* pApp = GetZoltApp())
        pApp->SetElectronicsDetected(0);
    std::vector<UnitItem_t> arrItems;
    for (const UINT nID : {IDC_STATIC_HD_TITLE, IDC_STATIC_HD_SYSTEM, IDC_STATIC_HD_DSP,
                           IDC_STATIC_HD_TESSAREL, IDC_STATIC_HD_DYNAMIC, IDC_STATIC_HD_TEXT})
        arrItems.push_back({"Static", "", WS_CHILD, 0, 0, 10, 10, nID});
    SetTemplateInDialogUnits(LAYOUT_WIDTH, LAYOUT_HEIGHT, arrItems);
    SetTemplateStyle(WS_POPUP);
}

CDialogHardwareDetection::~CDialogHardwareDetection()
{
    EndDetectionThread();
}

CDialogHardwareDetection::Pictures_t CDialogHardwareDetection::ChoosePictures(DWORD dwDsp,
                                                                              DWORD dwElectronics)
{
    Pictures_t pictures{PICTURE_NO_DSP, PICTURE_NO_UNIT, PICTURE_NO_DETAIL};
    for (const DspRow_t& row : DSP_ROWS)
        if (dwDsp & row.dwBit)
        {
            pictures.iDsp = row.iPicture;
            break;
        }
    for (const UnitRow_t& row : UNIT_ROWS)
        if (dwElectronics & row.dwBit)
        {
            pictures.iUnit = row.iUnitPicture;
            pictures.iDetail = row.iDetailPicture;
            break;
        }
    return pictures;
}

CString CDialogHardwareDetection::BuildDetectionText(DWORD dwDsp, DWORD dwElectronics, bool bInUseElsewhere)
{
    CString strText;
    if (bInUseElsewhere && dwDsp != 0)
        strText += "\xB7 ZUZ Averiru Vodovo is working in another session:\n"
                   "    >> Data Aquisition will not be available.\n";
    if (dwDsp == 0 && dwElectronics == 0)
    {
        strText += "\xB7 SPM System not found.\n"
                   "\xB7 Tessarel ZUZ Averiru Vodovo not found.\n"
                   "\xB7 Data Acquisition will only be available in Simulation Mode.\n"
                   "\xB7 Please cite the reference article of ZUZ Averiru Vodovo\n"
                   "    in the publications whose data it acquired\n"
                   "    or processed.\n";
        return strText;
    }
    strText += "\xB7 ZUZ Averiru Vodovo successfully detected:\n";
    for (const DspRow_t& row : DSP_ROWS)
        if (dwDsp & row.dwBit)
        {
            strText += row.pszLine;
            break;
        }
    for (const DWORD dwBit : UNIT_TEXT_ORDER)
        if (dwElectronics & dwBit)
        {
            const UnitRow_t* pRow = FindUnitRow(dwBit);
            strText += pRow->pszUnitLine;
            if (pRow->pszDetailLine)
                strText += pRow->pszDetailLine;
            break;
        }
    return strText;
}

CString CDialogHardwareDetection::BuildInfoText()
{
    CString strText;
    if (CElectronics* pUnit = GetElectronics())
        strText += pUnit->GetVersionReport(true);
    if (CDsp* pDsp = GetDsp())
    {
        CString strLine;
        strLine.Format("\xB7 DSP model: %s\n", pDsp->GetModelName().GetString());
        strText += strLine;
        if (CDPRam::IsDspBoardPresent())
        {
            strLine.Format("\xB7 DSP analog firmware version: %s\n", pDsp->GetVersionText().GetString());
            strText += strLine;
        }
    }
    return strText.IsEmpty() ? CString("No hardware detected") : strText;
}

void CDialogHardwareDetection::ShowInformation()
{
    CDialogHardwareDetection dialog(HARDWARE_DETECTION_INFO, nullptr);
    dialog.DoModal();
}

BOOL CDialogHardwareDetection::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int cx = GetSystemMetrics(SM_CXFULLSCREEN);
    const int cy = GetSystemMetrics(SM_CYFULLSCREEN);
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
    m_iTop = (cy - LAYOUT_HEIGHT) / 2;
    m_iLeft = (cx - LAYOUT_WIDTH) / 2;
    if (m_iMode == HARDWARE_DETECTION_STARTUP)
        RunDetection();
    else
        m_bDetected = true;
    m_iState = 4;
    SetTimer(HARDWARE_DETECTION_TIMER, m_uStepMs);
    return TRUE;
}

void CDialogHardwareDetection::RunDetection()
{
    EndDetectionThread();
    m_pDetectionThread = new (std::nothrow) CCommonThread("Hardware Detection");
    if (m_pDetectionThread)
    {
        m_pDetectionThread->SetFunction(&CDialogHardwareDetection::DetectionThreadProc, this);
        if (m_pDetectionThread->Start())
            return;
        delete m_pDetectionThread;
        m_pDetectionThread = nullptr;
    }
    LogMessage("[CDialogHardwareDetection::RunDetection] No worker for the detection: nothing is looked for");
    OnHardwareDetected(0, 0);
}

UINT CDialogHardwareDetection::DetectionThreadProc(CCommonThread* pThread)
{
    // The screen ends this worker before it goes, so its record outlives every write here.
    auto* pScreen = static_cast<CDialogHardwareDetection*>(pThread->m_pData);
    CZoltApp* pApp = GetZoltApp();
    const std::unique_ptr<AppSharedMemory_t> pSummary(pApp ? pApp->GetHardwareSummary() : nullptr);
    const CInstanceRegistry* pRegistry = pApp ? pApp->GetInstanceRegistry() : nullptr;
    pScreen->m_found = {pSummary ? pSummary->dwDsp : 0, pSummary ? pSummary->dwElectronics : 0,
                        pRegistry && pRegistry->IsAcquisitionRunningInAnyInstance() == 1};
    // Without a summary the screen still hears that the probes ended, so that it never waits for
    // good; a screen whose window went meanwhile takes no answer.
    ::PostMessage(pScreen->m_hWnd, WM_HARDWARE_DETECTED, 0, reinterpret_cast<LPARAM>(&pScreen->m_found));
    return 0;
}

void CDialogHardwareDetection::EndDetectionThread()
{
    if (m_pDetectionThread)
        CCommonThread::EndAndDelete(m_pDetectionThread);
    m_pDetectionThread = nullptr;
}

LRESULT CDialogHardwareDetection::OnHardwareDetected(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pFound = reinterpret_cast<const HardwareDetected_t*>(lParam);
    const HardwareDetected_t found = pFound ? *pFound : HardwareDetected_t{0, 0, false};
    if (CZoltApp* pApp = GetZoltApp())
        pApp->SetElectronicsDetected(static_cast<int>(found.dwElectronics));
    m_pictures = ChoosePictures(found.dwDsp, found.dwElectronics);
    m_strText = BuildDetectionText(found.dwDsp, found.dwElectronics, found.bInUseElsewhere);
    m_bDetected = true;
    return 0;
}

void CDialogHardwareDetection::OnDestroy()
{
    EndDetectionThread();
    CDialog::OnDestroy();
}

CSplashScreenExStatic* CDialogHardwareDetection::AddPicture(UINT nID, int iPicture, int x, int y, bool bHover,
                                                            bool bShow)
{
    auto* pStatic = new (std::nothrow) CSplashScreenExStatic;
    if (!pStatic)
        return nullptr;
    if (!pStatic->SubclassControl(static_cast<int>(nID), this, iPicture, PICTURE_SIZE_OF_PICTURE))
    {
        LogMessage("[CDialogHardwareDetection::AddPicture] No control %u for picture %d", nID, iPicture);
        delete pStatic;
        return nullptr;
    }
    pStatic->Attach(this, "", 0, GetWindowsVersion() < WINDOWS_XP ? STYLE_OLD_SYSTEMS : STYLE, x, y);
    pStatic->m_bHoverShift = bHover;
    pStatic->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_arrStatics.push_back(pStatic);
    return pStatic;
}

void CDialogHardwareDetection::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != HARDWARE_DETECTION_TIMER)
    {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    switch (m_iState)
    {
    case 4:
        m_iTop += 300;
        m_pTextStatic = AddPicture(IDC_STATIC_HD_TEXT, PICTURE_TEXT, m_iLeft, m_iTop, true, false);
        if (m_pTextStatic)
        {
            m_pTextStatic->SetTextFont("Verdana", 100, 0, 1);
            m_pTextStatic->SetTextColor(WHITE, TRUE);
            m_pTextStatic->SetTextRect(TEXT_AREA);
        }
        if (m_iMode != HARDWARE_DETECTION_STARTUP)
        {
            ShowFinalText(BuildInfoText());
            break;
        }
        if (m_pTextStatic)
            m_pTextStatic->SetText(DETECTING);
        m_pSystemStatic =
            AddPicture(IDC_STATIC_HD_SYSTEM, PICTURE_SYSTEM, m_iLeft + 302, m_iTop - 300, false, true);
        if (m_pTextStatic)
            m_pTextStatic->ShowWindow(SW_SHOW);
        break;
    case 3:
        // The pictures say what was found: they wait for the worker's answer.
        if (!m_bDetected)
            return;
        if (m_pTextStatic)
            m_pTextStatic->SetText(CString(DETECTING) + ".");
        m_iTop -= 300;
        m_pDspStatic = AddPicture(IDC_STATIC_HD_DSP, m_pictures.iDsp, m_iLeft, m_iTop, true, true);
        break;
    case 2:
        if (m_pTextStatic)
            m_pTextStatic->SetText(CString(DETECTING) + "..");
        m_iTop += 100;
        m_pUnitStatic = AddPicture(IDC_STATIC_HD_TESSAREL, m_pictures.iUnit, m_iLeft, m_iTop, true, true);
        break;
    case 1:
        if (m_pTextStatic)
            m_pTextStatic->SetText(CString(DETECTING) + "...");
        m_iTop += 100;
        m_pDetailStatic = AddPicture(IDC_STATIC_HD_DYNAMIC, m_pictures.iDetail, m_iLeft, m_iTop, true, true);
        // Dragging the system picture moves them all.
        if (m_pSystemStatic)
            m_pSystemStatic->m_pDragGroup = &m_arrStatics;
        ShowFinalText(m_strText);
        break;
    default:
        break;
    }
    --m_iState;
}

void CDialogHardwareDetection::ShowFinalText(const CString& strText)
{
    KillTimer(HARDWARE_DETECTION_TIMER);
    m_strText = strText;
    if (m_pTextStatic)
    {
        m_pTextStatic->SetText(strText);
        m_pTextStatic->m_rcClose = CLICK_AREA;
        m_pTextStatic->ShowWindow(SW_SHOW);
    }
    if (m_bCloseRequested)
        OnOK();
}

void CDialogHardwareDetection::RequestClose()
{
    if (m_pTextStatic && !m_pTextStatic->m_rcClose.IsRectEmpty())
    {
        CDialog::OnCancel();
        return;
    }
    m_bCloseRequested = true;
}

void CDialogHardwareDetection::OnOK()
{
    RequestClose();
}

void CDialogHardwareDetection::OnCancel()
{
    RequestClose();
}

void CDialogHardwareDetection::OnKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    RequestClose();
}

BOOL CDialogHardwareDetection::OnEraseBkgnd(CDC* pDC)
{
    SaveOrRestoreBackground(pDC);
    return TRUE;
}

LRESULT CDialogHardwareDetection::OnSplashClicked(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnOK();
    return 0;
}
