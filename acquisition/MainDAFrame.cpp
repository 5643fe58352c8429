#include "acquisition/MainDAFrame.h"

#include <atomic>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "controls/DlgFlashMsg.h"
#include "devices/Tessarel.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/DumpMailOffer.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/Array.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

BEGIN_MESSAGE_MAP(CMainDAFrame, CZoltMainFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_MESSAGE(WM_OFFER_DUMP_MAIL, &CMainDAFrame::OnWizardError)
ON_MESSAGE(WM_SHOW_WAIT_TEXT, &CMainDAFrame::OnShowWaitText)
ON_MESSAGE(WM_HIDE_WAIT_TEXT, &CMainDAFrame::OnHideWaitText)
END_MESSAGE_MAP()

namespace
{
constexpr int ACQUISITION_STATUS_PANES = 5;
constexpr const char* APPROACH_OMICRON_NC_AFM = "Omicron NC-AFM";
constexpr int WAIT_TEXT_MAX_LENGTH = 255;
std::atomic<BroadcastHook> s_pBroadcastHook{nullptr};

// The user's choices of the unit and the model each one asks the factory for.
struct ElectronicsChoice_t
{
    const char* pszName;
    int iModel;
};
constexpr ElectronicsChoice_t ELECTRONICS_CHOICES[] = {{"Simulation", ELECTRONICS_MODEL_SIMULATION},
                                                       {"Tessarel", ELECTRONICS_MODEL_TESSAREL},
                                                       {"Ampliq", ELECTRONICS_MODEL_AMPLIQ}};
} // namespace

CMainDAFrame::CMainDAFrame()
{
    RegisterMainMenu(IDR_DAFRAME);
    SetTitle("Zolt - Acquisition");
    if (!GetMainDAFrame())
        SetMainDAFrame(this);
}

CMainDAFrame::~CMainDAFrame()
{
    DeleteElectronics();
    if (GetMainDAFrame() == this)
        SetMainDAFrame(nullptr);
    delete m_pDlgFlashMsg;
}

UINT CMainDAFrame::GetDefaultResourceID() const
{
    return IDR_DAFRAME;
}

BOOL CMainDAFrame::QueryClose()
{
    return TRUE;
}

bool CMainDAFrame::IsOmicronNCAFMWithLockIn() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetApproach() == APPROACH_OMICRON_NC_AFM && GetLockIn(0);
}

int CMainDAFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pDlgFlashMsg = new (std::nothrow) CDlgFlashMsg;
    if (!m_pDlgFlashMsg)
        LogMessage("[CMainDAFrame::OnCreate] Out of memory for the wait-text window");
    return CreateStatusBar(ACQUISITION_STATUS_PANES) ? 0 : -1;
}

void CMainDAFrame::OnClose()
{
    CCommonApp* pApp = GetCommonApp();
    if (pApp && !pApp->CanCloseApp())
        return;
    CZoltMainFrame::OnClose();
}

void CMainDAFrame::OnSize(UINT nType, int cx, int cy)
{
    CZoltMainFrame::OnSize(nType, cx, cy);
    SetStatusPanes(ACQUISITION_STATUS_PANES, FALSE);
}

void CMainDAFrame::PostDumpOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun)
{
    CArray<CString>* pPaths = nullptr;
    try
    {
        pPaths = new CArray<CString>;
        pPaths->Add(strDumpPath);
        pPaths->Add(strMarkerPath);
    }
    catch (const std::bad_alloc&)
    {
        delete pPaths;
        LogMessage("[CMainDAFrame::PostDumpOffer] Out of memory: the offer of %s waits for the next start",
                   strDumpPath.GetString());
        return;
    }
    const HWND hWnd = GetMainDAFrameWindow();
    if (!hWnd || !::PostMessage(hWnd, WM_OFFER_DUMP_MAIL, reinterpret_cast<WPARAM>(pPaths), bThisRun ? 1 : 0))
    {
        delete pPaths;
        LogMessage(
            "[CMainDAFrame::PostDumpOffer] No acquisition frame: the offer of %s waits for the next start",
            strDumpPath.GetString());
    }
}

LRESULT CMainDAFrame::OnWizardError(WPARAM wParam, LPARAM lParam)
{
    auto* pPaths = reinterpret_cast<CArray<CString>*>(wParam);
    if (!pPaths)
        return 0;
    const CString strDumpPath = pPaths->GetSize() > 0 ? (*pPaths)[0] : CString();
    const CString strMarkerPath = pPaths->GetSize() > 1 ? (*pPaths)[1] : CString();
    delete pPaths;
    const CString strQuestion = BuildDumpMailQuestion(strDumpPath, lParam != 0 ? TRUE : FALSE);
    const int iAnswer = ShowMessageBox(strQuestion, MB_YESNO | MB_ICONERROR);
    AnswerDumpOffer(strDumpPath, strMarkerPath, iAnswer == IDYES ? TRUE : FALSE);
    return 0;
}

LRESULT CMainDAFrame::OnShowWaitText(WPARAM wParam, LPARAM lParam)
{
    auto* pText = reinterpret_cast<CString*>(wParam);
    const CCommonApp* pApp = GetCommonApp();
    if (pText && m_pDlgFlashMsg && m_pDlgFlashMsg->GetSafeHwnd() && !(pApp && pApp->IsClosingZolt()))
        m_pDlgFlashMsg->ShowMessage(pText->Left(WAIT_TEXT_MAX_LENGTH));
    if (lParam)
        delete pText;
    return 0;
}

LRESULT CMainDAFrame::OnHideWaitText(WPARAM, LPARAM)
{
    if (m_pDlgFlashMsg && m_pDlgFlashMsg->GetSafeHwnd())
        m_pDlgFlashMsg->HideMessage();
    return 0;
}

void CMainDAFrame::SetBroadcastHook(BroadcastHook pHook)
{
    s_pBroadcastHook.store(pHook);
}

void CMainDAFrame::BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool bSend)
{
    if (const BroadcastHook pHook = s_pBroadcastHook.load())
    {
        pHook(message, wParam, lParam, bSend);
        return;
    }
    const bool bSendNow = bSend && IsGuiThread();
    // The panels and bars receive it here once the frame makes them.
    const HWND hWnd = GetSafeHwnd();
    if (!hWnd)
        return;
    if (bSendNow)
        ::SendMessage(hWnd, WM_BROADCAST_DONE, message, 0);
    else
        ::PostMessage(hWnd, WM_BROADCAST_DONE, message, 0);
}

int CMainDAFrame::CreateElectronics()
{
    int iModel = ELECTRONICS_MODEL_SIMULATION;
    bool bAutomatic = true;
    for (const ElectronicsChoice_t& choice : ELECTRONICS_CHOICES)
        if (m_strSelectedElectronics == choice.pszName)
        {
            iModel = choice.iModel;
            bAutomatic = false;
        }
    DeleteElectronics();
    m_bBusy = true;
    int iError = ELECTRONICS_ERROR_NONE;
    m_pElectronics = CElectronics::Create(iModel, bAutomatic, &iError, this);
    SetElectronics(m_pElectronics);
    m_bBusy = false;
    return iError;
}

void CMainDAFrame::DeleteElectronics()
{
    if (!m_pElectronics)
        return;
    if (GetElectronics() == m_pElectronics)
        SetElectronics(nullptr);
    delete m_pElectronics;
    m_pElectronics = nullptr;
}

CTessarel* CMainDAFrame::GetTessarel() const
{
    if (!m_pElectronics)
        return nullptr;
    const CString strModel = m_pElectronics->GetModelName();
    // The simulated unit is a text-command unit too.
    return strModel == ELECTRONICS_NAME_TESSAREL || strModel == ELECTRONICS_NAME_TESSAREL_SIM
               ? static_cast<CTessarel*>(m_pElectronics)
               : nullptr;
}

CElectronics* CMainDAFrame::GetAmpliq() const
{
    return m_pElectronics && m_pElectronics->GetModelName() == ELECTRONICS_NAME_AMPLIQ ? m_pElectronics
                                                                                       : nullptr;
}
