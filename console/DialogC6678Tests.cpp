#include "console/DialogC6678Tests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "controls/ZoltStatic.h"
#include "dsp/C6678.h"
#include "dsp/DPRam.h"
#include "foundation/DateTime.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/win/LastError.h"
#include "platform/win/Time.h"
#include "shell/CommonApp.h"

namespace
{
// The board's parameter words of a test run: which test, the host's early end, the progress, the
// length of the log block, the first setting and the result pair.
constexpr int PARAMETER_TEST = 0;
constexpr int PARAMETER_END_EARLY = 1;
constexpr int PARAMETER_PROGRESS = 2;
constexpr int PARAMETER_LOG_WORDS = 3;
constexpr int PARAMETER_FIRST_SETTING = 4;
constexpr int PARAMETER_RESULT_TESTS = 7;
constexpr int PARAMETER_RESULT = 8;
constexpr int LOG_BLOCK_KIND = 9;
// A log length beyond this is not the board's text: the block is not read.
constexpr int MAX_LOG_WORDS = 65536;
constexpr DWORD POLL_MS = 20;
constexpr long long MAX_OVERALL_ERRORS = 10000000;
constexpr int SRIO_SPEED_TEST = 4;
constexpr int HELP_PICTURE = 28;
constexpr int TOOLTIP_MS = 30000;
constexpr UINT IDC_PERIOD_LABEL = 5871;
constexpr int LONGEST_PERIOD_US = 7;

const std::array<CDialogC6678Tests::TestRow_t, C6678_TEST_COUNT> TEST_ROWS = {{
    {5781, "EMIF-1", 5786, 5796, 5800, 0},
    {5782, "EMIF-2", 5787, 5806, 5801, 0},
    {5783, "EMIF-3", 5788, 5807, 5802, 0},
    {5784, "EMIF / SRIO", 5789, 5808, 5803, 0},
    {5797, "SRIO speed", 5798, 5809, 5804, 0},
    {5839, "Tilt", 5837, 5840, 5838, C6678_CAPABILITY_TILT},
    {5842, "Gains/offsets", 5843, 5844, 5841, C6678_CAPABILITY_GAIN_CORRECTION},
    {5851, "Feedbacks", 5852, 5853, 5854, C6678_CAPABILITY_FEEDBACK_LOOPS},
    {5856, "Aux. offsets", 5857, 5858, 5855, C6678_CAPABILITY_AUXILIARY_OFFSETS},
    {5894, "Ext. Scan", 5893, 5895, 5892, C6678_CAPABILITY_EXTERNAL_SCAN},
}};

// Indices into the edit table.
enum
{
    EDIT_TESTS_0,
    EDIT_READS_0,
    EDIT_TESTS_1,
    EDIT_TESTS_2,
    EDIT_TESTS_3,
    EDIT_TESTS_4,
    EDIT_MAX_TIME_4,
    EDIT_DELAY
};

const std::array<CDialogC6678Tests::EditRow_t, C6678_TEST_EDITS> EDIT_ROWS = {{
    {5790, "Test 0 #tests", 10000, 0},
    {5791, "Test 0 #reads", 1000, 0},
    {5792, "Test 1 #tests", 200000, 1},
    {5794, "Test 2 #tests", 100000, 2},
    {5795, "Test 3 #tests", 100000, 3},
    {5799, "Test 4 #tests", 10, 4},
    {5805, "Test 4 max. time", 300, 4},
    {CDialogC6678Tests::IDC_DELAY_CYCLES, "TAD delay", 170, -1},
}};

const char* const PERIOD_TEXTS[] = {"7 us (142.86 KHz)", "6 us (166.66 KHz)", "5 us (200.00 KHz)",
                                    "4 us (250.00 KHz)"};

// Layout in dialog units.
constexpr int ROW_TOP = 8;
constexpr int ROW_HEIGHT = 16;
constexpr int EDIT_X = 80;
constexpr int EDIT_WIDTH = 46;
constexpr int RESULT_X = 235;
constexpr int OVERALL_X = 390;
constexpr int HELP_X = 505;
constexpr int DIALOG_WIDTH = 520;

CC6678* GetNetworkedBoard()
{
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678() ? dynamic_cast<CC6678*>(pDsp) : nullptr;
}

bool HasCapability(const CC6678& board, DWORD dwCapability)
{
    switch (dwCapability)
    {
    case C6678_CAPABILITY_TILT:
        return board.HasTiltSupport();
    case C6678_CAPABILITY_GAIN_CORRECTION:
        return board.IsGainCorrectionAllowed();
    case C6678_CAPABILITY_FEEDBACK_LOOPS:
        return board.HasFeedbackLoopsFlag();
    case C6678_CAPABILITY_AUXILIARY_OFFSETS:
        return board.HasAuxiliaryOffsetSupport();
    case C6678_CAPABILITY_EXTERNAL_SCAN:
        return board.HasExternalScanSupport();
    default:
        return true;
    }
}

// "%x" as the dialog reads test 1's value: "5555" and "0x5555" alike.
bool ParseHex16(const CString& text, int* piValue)
{
    unsigned int uValue = 0;
    if (std::sscanf(text.GetString(), "%x", &uValue) != 1 || uValue > 0xFFFF)
        return false;
    *piValue = static_cast<int>(uValue);
    return true;
}

bool ParsePacketSize(const CString& text, int* piValue)
{
    int iValue = 0;
    if (std::sscanf(text.GetString(), "%d", &iValue) != 1 || iValue < 32 || iValue > 224 || iValue % 8 != 0)
        return false;
    *piValue = iValue;
    return true;
}

// The edit's place on the dialog: its column on its test's row, or the bottom row.
int EditColumn(int iIndex)
{
    return iIndex == EDIT_READS_0 || iIndex == EDIT_MAX_TIME_4 ? 1 : 0;
}

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    std::vector<CDialog::UnitItem_t> arrItems;
    for (int i = 0; i < C6678_TEST_COUNT; ++i)
    {
        const auto& row = TEST_ROWS[static_cast<std::size_t>(i)];
        const int y = ROW_TOP + i * ROW_HEIGHT;
        arrItems.push_back({"Button", row.pszText, BS_AUTOCHECKBOX | WS_TABSTOP, 5, y, 70, 12, row.nCheck});
        arrItems.push_back({"Static", "", 0, RESULT_X, y + 2, 150, 10, row.nResult});
        arrItems.push_back({"Static", "", 0, OVERALL_X, y + 2, 110, 10, row.nOverall});
        arrItems.push_back({"Static", "", SS_NOTIFY, HELP_X, y + 1, 10, 10, row.nHelp});
    }
    for (std::size_t i = 0; i + 1 < EDIT_ROWS.size(); ++i)
        arrItems.push_back({"Edit", "", WS_TABSTOP,
                            EDIT_X + EditColumn(static_cast<int>(i)) * (EDIT_WIDTH + 4),
                            ROW_TOP + EDIT_ROWS[i].iRow * ROW_HEIGHT, EDIT_WIDTH, 12, EDIT_ROWS[i].nID});
    arrItems.push_back({"Edit", "", WS_TABSTOP, EDIT_X + EDIT_WIDTH + 4, ROW_TOP + ROW_HEIGHT, EDIT_WIDTH, 12,
                        CDialogC6678Tests::IDC_TEST1_VALUE});
    arrItems.push_back({"Edit", "", WS_TABSTOP, EDIT_X + 2 * (EDIT_WIDTH + 4), ROW_TOP + 4 * ROW_HEIGHT,
                        EDIT_WIDTH, 12, CDialogC6678Tests::IDC_TEST4_PACKET_SIZE});
    const int yBottom = ROW_TOP + C6678_TEST_COUNT * ROW_HEIGHT + 6;
    arrItems.push_back({"Button", "Continuous mode", BS_AUTOCHECKBOX | WS_TABSTOP, 5, yBottom, 80, 12,
                        CDialogC6678Tests::IDC_CONTINUOUS});
    arrItems.push_back(
        {"Button", "Run tests", WS_TABSTOP, 90, yBottom - 1, 50, 14, CDialogC6678Tests::IDC_RUN_TESTS});
    arrItems.push_back(
        {"Edit", "", WS_TABSTOP, 150, yBottom, EDIT_WIDTH, 12, CDialogC6678Tests::IDC_DELAY_CYCLES});
    arrItems.push_back(
        {"Button", "Update", WS_TABSTOP, 200, yBottom - 1, 40, 14, CDialogC6678Tests::IDC_UPDATE_DELAY});
    arrItems.push_back({"Static", "DSP Sampling Period:", 0, 250, yBottom + 2, 75, 10, IDC_PERIOD_LABEL});
    arrItems.push_back({"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 330, yBottom, 90, 80,
                        CDialogC6678Tests::IDC_SAMPLING_PERIOD});
    arrItems.push_back({"Button", "Close", WS_TABSTOP, DIALOG_WIDTH - 55, yBottom - 1, 50, 14, IDCANCEL});
    return arrItems;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogC6678Tests, CZoltDialog)
ON_COMMAND(CDialogC6678Tests::IDC_RUN_TESTS, &CDialogC6678Tests::OnRunTests)
ON_COMMAND(CDialogC6678Tests::IDC_UPDATE_DELAY, &CDialogC6678Tests::OnUpdateDelay)
ON_CONTROL(CBN_SELCHANGE, CDialogC6678Tests::IDC_SAMPLING_PERIOD, &CDialogC6678Tests::OnSamplingPeriodChanged)
ON_MESSAGE(WM_C6678_TEST_PROGRESS, &CDialogC6678Tests::OnTestProgress)
ON_MESSAGE(WM_C6678_TEST_LOG, &CDialogC6678Tests::OnLogText)
ON_MESSAGE(WM_TESTS_FINISHED, &CDialogC6678Tests::OnTestsFinished)
END_MESSAGE_MAP()

CDialogC6678Tests::CDialogC6678Tests(CWnd* pParent) : CZoltDialog(IDD, pParent)
{
    for (std::size_t i = 0; i < EDIT_ROWS.size(); ++i)
    {
        m_aiEditValues[i] = EDIT_ROWS[i].iDefault;
        m_arrEdits[i] = std::make_unique<CNumericEdit>(this);
    }
    for (auto& pIcon : m_arrHelpIcons)
        pIcon = std::make_unique<CZoltStatic>();
    m_pThread = std::make_unique<CCommonThread>("C6678 Tests");
    SetTemplateInDialogUnits(DIALOG_WIDTH, ROW_TOP + C6678_TEST_COUNT * ROW_HEIGHT + 26, MakeTemplate());
}

CDialogC6678Tests::~CDialogC6678Tests()
{
    // A run still going outlives no dialog: it is told to end and waited for within its bound.
    if (m_pThread && !m_pThread->IsStopped())
        CCommonThread::EndAndDelete(m_pThread.release());
}

const std::array<CDialogC6678Tests::TestRow_t, C6678_TEST_COUNT>& CDialogC6678Tests::GetTestRows()
{
    return TEST_ROWS;
}

const std::array<CDialogC6678Tests::EditRow_t, C6678_TEST_EDITS>& CDialogC6678Tests::GetEditRows()
{
    return EDIT_ROWS;
}

CNumericEdit* CDialogC6678Tests::GetEdit(int iIndex) const
{
    return iIndex >= 0 && iIndex < C6678_TEST_EDITS ? m_arrEdits[static_cast<std::size_t>(iIndex)].get()
                                                    : nullptr;
}

BOOL CDialogC6678Tests::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("C6678 Tests");
    m_pThread->SetFunction(&CDialogC6678Tests::RunTestsThread, this);
    for (std::size_t i = 0; i < TEST_ROWS.size(); ++i)
    {
        const UINT nHelp = TEST_ROWS[i].nHelp;
        m_arrHelpIcons[i]->SubclassControl(static_cast<int>(nHelp), this, HELP_PICTURE,
                                           PICTURE_SIZE_OF_PICTURE);
        AddToolTipWithDuration(nHelp, GetToolTipText(nHelp), TOOLTIP_MS);
    }
    for (std::size_t i = 0; i < EDIT_ROWS.size(); ++i)
    {
        m_arrEdits[i]->SubclassEdit(static_cast<int>(EDIT_ROWS[i].nID), this, false, 9, 0, true,
                                    m_aiEditValues[i], EDIT_ROWS[i].pszTitle);
        m_arrEdits[i]->SetMinimum(1.0, true);
    }
    m_arrEdits[EDIT_DELAY]->SetMaximum(65535.0, true);
    CString text;
    text.Format("0x%04x", m_iValue1);
    SetDlgItemText(static_cast<int>(IDC_TEST1_VALUE), text);
    text.Format("%d", m_iPacketSize4);
    SetDlgItemText(static_cast<int>(IDC_TEST4_PACKET_SIZE), text);
    for (std::size_t i = 0; i < TEST_ROWS.size(); ++i)
        CheckDlgButton(static_cast<int>(TEST_ROWS[i].nCheck), m_abSelected[i] ? 1 : 0);
    CheckDlgButton(static_cast<int>(IDC_CONTINUOUS), m_bContinuous ? 1 : 0);
    m_comboPeriod.SubclassDlgItem(IDC_SAMPLING_PERIOD, this);
    for (const char* pszText : PERIOD_TEXTS)
        m_comboPeriod.AddString(pszText);
    CC6678* pBoard = GetNetworkedBoard();
    const int iSelection = pBoard ? LONGEST_PERIOD_US - pBoard->GetMainInterruptPeriod() : 0;
    m_comboPeriod.SetCurSel(std::clamp(iSelection, 0, static_cast<int>(std::size(PERIOD_TEXTS)) - 1));
    ShowMessageBox("WARNING: disconnect IDC-50 analog cable before running the tests!!", MB_ICONEXCLAMATION);
    if (pBoard)
        for (const auto& row : TEST_ROWS)
            if (row.dwCapability != 0 && !HasCapability(*pBoard, row.dwCapability))
                if (CWnd* pCheck = GetDlgItem(static_cast<int>(row.nCheck)))
                    pCheck->EnableWindow(FALSE);
    UpdateControls();
    return TRUE;
}

void CDialogC6678Tests::UpdateControls()
{
    const bool bRunning = IsRunning();
    SetDlgItemText(static_cast<int>(IDC_RUN_TESTS), bRunning ? "Stop" : "Run tests");
    for (const UINT nID : {IDC_UPDATE_DELAY, IDC_SAMPLING_PERIOD})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->EnableWindow(bRunning ? FALSE : TRUE);
}

bool CDialogC6678Tests::ReadParameters()
{
    for (std::size_t i = 0; i < EDIT_ROWS.size(); ++i)
        m_aiEditValues[i] = static_cast<int>(m_arrEdits[i]->GetValue());
    CString text;
    GetDlgItemText(static_cast<int>(IDC_TEST1_VALUE), text);
    if (m_abSelected[1] && !ParseHex16(text, &m_iValue1))
    {
        ShowMessageBox("Test #1 value is not a valid 16-bit integer (hexadecimal format)", MB_ICONERROR);
        return false;
    }
    GetDlgItemText(static_cast<int>(IDC_TEST4_PACKET_SIZE), text);
    if (m_abSelected[SRIO_SPEED_TEST] && !ParsePacketSize(text, &m_iPacketSize4))
    {
        ShowMessageBox(
            "Test #4 packet size is not a valid number. It must be an integer betwwen 32 and 224 and "
            "multiple of 8.",
            MB_ICONERROR);
        return false;
    }
    return true;
}

void CDialogC6678Tests::OnRunTests()
{
    if (IsRunning())
    {
        m_pThread->Stop(TRUE);
        UpdateControls();
        return;
    }
    int iChecked = 0;
    for (std::size_t i = 0; i < TEST_ROWS.size(); ++i)
    {
        m_abSelected[i] = IsDlgButtonChecked(static_cast<int>(TEST_ROWS[i].nCheck)) != 0;
        iChecked += m_abSelected[i] ? 1 : 0;
    }
    m_bContinuous = IsDlgButtonChecked(static_cast<int>(IDC_CONTINUOUS)) != 0;
    m_allOverall.fill(0);
    if (!ReadParameters() || iChecked == 0 || !OpenLogFile())
        return;
    for (const auto& row : TEST_ROWS)
    {
        SetDlgItemText(static_cast<int>(row.nResult), "");
        SetDlgItemText(static_cast<int>(row.nOverall), "");
    }
    for (const auto& row : TEST_ROWS)
        UpdateToolTip(row.nHelp, GetToolTipText(row.nHelp));
    m_pProgress = std::make_unique<CProgressInStatus>("Performing C6678 tests", iChecked);
    m_bRunning = m_pThread->Start() != FALSE;
    if (!m_bRunning)
    {
        LogMessage("[CDialogC6678Tests::OnRunTests] The test worker did not start");
        m_pProgress.reset();
        m_pLogFile.reset();
    }
    UpdateControls();
}

bool CDialogC6678Tests::OpenLogFile()
{
    m_pLogFile.reset();
    CString folder = m_strLogFolder;
    if (folder.IsEmpty())
    {
        const CCommonApp* pApp = GetCommonApp();
        folder = pApp ? pApp->GetDefaultDataPath() : CString();
    }
    if (folder.IsEmpty())
        folder = TempFolder();
    const CDateTime now;
    CString name;
    name.Format("c6678_tests_%02d%02d%02d_%02d%02d%02d.txt", now.GetYear() % 100, now.GetMonth(),
                now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    m_strLogPath = AppendPathName(folder, name);
    auto pFile = std::make_unique<CFile>();
    CFileException error;
    if (!pFile->Open(m_strLogPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error))
    {
        char szText[512] = {};
        if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, static_cast<DWORD>(error.m_lOsError), 0,
                           szText, sizeof(szText), nullptr) == 0)
            std::snprintf(szText, sizeof(szText), "The file %s could not be created.",
                          m_strLogPath.GetString());
        ShowMessageBox(szText, MB_ICONERROR);
        return false;
    }
    m_pLogFile = std::move(pFile);
    return true;
}

void CDialogC6678Tests::OnUpdateDelay()
{
    if (IsRunning())
        return;
    if (CC6678* pBoard = GetNetworkedBoard())
        pBoard->SetBoardDelayCycles(static_cast<int>(m_arrEdits[EDIT_DELAY]->GetValue()));
}

void CDialogC6678Tests::OnSamplingPeriodChanged()
{
    CC6678* pBoard = GetNetworkedBoard();
    const int iSelection = m_comboPeriod.GetCurSel();
    if (!pBoard || IsRunning() || iSelection < 0)
        return;
    const int iPeriod = LONGEST_PERIOD_US - iSelection;
    pBoard->SetInterruptPeriods(iPeriod, iPeriod);
}

void CDialogC6678Tests::OnCancel()
{
    if (IsRunning())
    {
        ShowMessageBox("Please, stop the tests before closing the dialog.", MB_ICONEXCLAMATION);
        return;
    }
    CZoltDialog::OnCancel();
}

void CDialogC6678Tests::Post(WORD wKind, int iTest, LPARAM lParam) const
{
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(iTest), wKind);
    if (::PostMessage(m_hWnd, WM_C6678_TEST_PROGRESS, wParam, lParam))
        return;
    if (wKind == C6678_TEST_RESULT)
        delete reinterpret_cast<C6678TestResult_t*>(lParam);
}

void CDialogC6678Tests::PostLogText(const CString& text) const
{
    auto* pText = new CString(text);
    if (!::PostMessage(m_hWnd, WM_C6678_TEST_LOG, 0, reinterpret_cast<LPARAM>(pText)))
        delete pText;
}

UINT CDialogC6678Tests::RunTestsThread(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogC6678Tests*>(pThread->m_pData);
    pDialog->PostLogText("----------- C6678 Tests Start -----------\n");
    pDialog->PostLogText(pDialog->m_bContinuous ? "Continuous mode\n" : "Non-continuous mode\n");
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    int i = 0;
    while ((pDialog->m_bContinuous || i < C6678_TEST_COUNT) && !pThread->m_bStopThread)
    {
        if (pDialog->m_abSelected[static_cast<std::size_t>(i)])
            pDialog->RunOneTest(pThread, i);
        ++i;
        if (pDialog->m_bContinuous && i == C6678_TEST_COUNT)
        {
            if (pDialog->m_pProgress)
                pDialog->m_pProgress->SetPos(0, true);
            i = 0;
        }
    }
    pDialog->PostLogText("------------ C6678 Tests End ------------\n");
    if (bStopped)
        pMicro->RestartThread();
    ::PostMessage(pDialog->m_hWnd, WM_TESTS_FINISHED, 0, 0);
    return 0;
}

void CDialogC6678Tests::SendTestParameters(int iTest)
{
    std::vector<int> arrSettings;
    switch (iTest)
    {
    case 0:
        arrSettings = {m_aiEditValues[EDIT_TESTS_0], m_aiEditValues[EDIT_READS_0]};
        break;
    case 1:
        arrSettings = {m_aiEditValues[EDIT_TESTS_1], m_iValue1};
        break;
    case 2:
        arrSettings = {m_aiEditValues[EDIT_TESTS_2], 0};
        break;
    case 3:
        arrSettings = {m_aiEditValues[EDIT_TESTS_3], 0};
        break;
    case SRIO_SPEED_TEST:
        arrSettings = {m_aiEditValues[EDIT_TESTS_4], m_aiEditValues[EDIT_MAX_TIME_4], m_iPacketSize4};
        break;
    default:
        break;
    }
    CDPRam* pDPRam = GetDPRam();
    for (std::size_t k = 0; k < arrSettings.size() && pDPRam; ++k)
        pDPRam->SetDPRamParameter(arrSettings[k], PARAMETER_FIRST_SETTING + static_cast<int>(k));
}

void CDialogC6678Tests::RunOneTest(CCommonThread* pThread, int iTest)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    pDPRam->SetDPRamParameter(iTest, PARAMETER_TEST);
    SendTestParameters(iTest);
    Post(C6678_TEST_STARTED, iTest, 0);
    pDPRam->SetDPRamParameter(0, PARAMETER_END_EARLY);
    pDPRam->SetDPRamParameter(0, PARAMETER_PROGRESS);
    pDPRam->SetAction(DO_C6678_TESTS);
    if (!WaitForTestEnd(pThread, iTest))
        return;
    const int iLogWords = pDPRam->GetDPRamParameter(PARAMETER_LOG_WORDS);
    if (iLogWords > MAX_LOG_WORDS)
        LogMessage("[CDialogC6678Tests::RunTestsThread] Log block of %d words refused", iLogWords);
    else if (iLogWords > 0)
    {
        std::vector<int> arrWords(static_cast<std::size_t>(iLogWords) + 1, 0);
        if (ReadDspDataBlock(arrWords.data(), iLogWords, LOG_BLOCK_KIND, nullptr))
        {
            const char* pszBytes = reinterpret_cast<const char*>(arrWords.data());
            PostLogText(
                CString(pszBytes, static_cast<int>(strnlen(pszBytes, arrWords.size() * sizeof(int)))));
        }
    }
    Post(C6678_TEST_RESULT, iTest,
         reinterpret_cast<LPARAM>(new C6678TestResult_t{pDPRam->GetDPRamParameter(PARAMETER_RESULT_TESTS),
                                                        pDPRam->GetDPRamParameter(PARAMETER_RESULT)}));
}

bool CDialogC6678Tests::WaitForTestEnd(CCommonThread* pThread, int iTest)
{
    CDPRam* pDPRam = GetDPRam();
    float fLastPosted = 0.0f;
    bool bEndAsked = false;
    ULONGLONG ullLastChange = GetTickCount64();
    while (pDPRam->GetDPRamActionAck() != DO_C6678_TESTS)
    {
        pThread->KeepAlive();
        if (pThread->m_bStopThread && !bEndAsked)
        {
            pDPRam->SetDPRamParameter(1, PARAMETER_END_EARLY);
            bEndAsked = true;
        }
        const int iWord = pDPRam->GetDPRamParameter(PARAMETER_PROGRESS);
        float fProgress = 0.0f;
        std::memcpy(&fProgress, &iWord, sizeof(fProgress));
        if (fProgress != fLastPosted)
        {
            fLastPosted = fProgress;
            ullLastChange = GetTickCount64();
            Post(C6678_TEST_PROGRESS, iTest, static_cast<LPARAM>(iWord));
        }
        else if (GetTickCount64() - ullLastChange >= m_dwProgressBoundMs)
        {
            LogMessage(
                "[CDialogC6678Tests::RunTestsThread] Test %d: no answer and no progress from the board in "
                "%u ms; the run ends",
                iTest + 1, static_cast<unsigned>(m_dwProgressBoundMs.load()));
            pThread->m_bStopThread = TRUE;
            return false;
        }
        Sleep(POLL_MS);
    }
    return true;
}

void CDialogC6678Tests::ShowResult(int iTest, const C6678TestResult_t& result)
{
    const auto& row = TEST_ROWS[static_cast<std::size_t>(iTest)];
    long long& llOverall = m_allOverall[static_cast<std::size_t>(iTest)];
    CString text;
    CString overall;
    if (iTest == SRIO_SPEED_TEST)
    {
        CString packet;
        GetDlgItemText(static_cast<int>(IDC_TEST4_PACKET_SIZE), packet);
        if (result.iResult == -1)
            text = "Result: SRIO is NOT working.";
        else
            text.Format("SRIO time (%d bytes): %d ns (%d tests).", std::atoi(packet.GetString()),
                        result.iResult, result.iTests);
        if (m_bContinuous)
        {
            llOverall = std::max<long long>(llOverall, result.iResult);
            overall.Format("Overall: %d ns", static_cast<int>(llOverall));
        }
    }
    else
    {
        text.Format("Result: %d errors of %d.", result.iResult, result.iTests);
        if (m_bContinuous)
        {
            if (llOverall <= MAX_OVERALL_ERRORS)
                llOverall += result.iResult;
            if (llOverall > MAX_OVERALL_ERRORS)
                overall = "Overall: too many errors";
            else
                overall.Format("Overall: %d errors", static_cast<int>(llOverall));
        }
    }
    SetDlgItemText(static_cast<int>(row.nResult), text);
    if (m_bContinuous)
        SetDlgItemText(static_cast<int>(row.nOverall), overall);
}

LRESULT CDialogC6678Tests::OnTestProgress(WPARAM wParam, LPARAM lParam)
{
    const int iTest = LOWORD(wParam);
    const WORD wKind = HIWORD(wParam);
    if (wKind == C6678_TEST_RESULT)
    {
        auto* pResult = reinterpret_cast<C6678TestResult_t*>(lParam);
        if (iTest < C6678_TEST_COUNT)
            ShowResult(iTest, *pResult);
        delete pResult;
        if (iTest < C6678_TEST_COUNT && m_pProgress)
            m_pProgress->StepIt();
        return 0;
    }
    if (iTest >= C6678_TEST_COUNT || !m_pProgress)
        return 0;
    float fPercent = 0.0f;
    if (wKind == C6678_TEST_STARTED)
        m_iCurrentTest = iTest;
    else
    {
        const int iWord = static_cast<int>(lParam);
        std::memcpy(&fPercent, &iWord, sizeof(fPercent));
    }
    CString text;
    text.Format("Performing C6678 tests: %d (%.1f %%)", m_iCurrentTest + 1, static_cast<double>(fPercent));
    PostStatusText(0, text);
    return 0;
}

LRESULT CDialogC6678Tests::OnLogText(WPARAM /*wParam*/, LPARAM lParam)
{
    auto* pText = reinterpret_cast<CString*>(lParam);
    if (m_pLogFile && m_pLogFile->IsOpen() &&
        !m_pLogFile->Write(pText->GetString(), static_cast<UINT>(pText->GetLength())))
        LogMessage("[CDialogC6678Tests::OnLogText] The log %s could not be written",
                   m_strLogPath.GetString());
    delete pText;
    return 0;
}

LRESULT CDialogC6678Tests::OnTestsFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_pLogFile.reset();
    m_pProgress.reset();
    m_bRunning = false;
    UpdateControls();
    return 0;
}

CString CDialogC6678Tests::GetToolTipText(UINT nHelpID) const
{
    CString text;
    CString line;
    const auto add = [&text, &line](const char* pszFormat, auto... values)
    {
        line.Format(pszFormat, values...);
        text += line;
    };
    const auto editValue = [this](int iIndex)
    { return m_hWnd ? static_cast<int>(m_arrEdits[static_cast<std::size_t>(iIndex)]->GetValue()) : 0; };
    switch (nHelpID)
    {
    case 5800:
        add("TEST #1<br><br>%d times:", m_aiEditValues[EDIT_TESTS_0]);
        add("<br><t>x := rand()<br><t>EMIF_write16(DAC #0, x)<br><t>%d times:", m_aiEditValues[EDIT_READS_0]);
        add("<br><t><t>y := EMIF_read16(DAC #0)<br><t><t>if x != y<br><t><t><t>errors := errors + 1");
        break;
    case 5801:
    {
        CString value;
        GetDlgItemText(static_cast<int>(IDC_TEST1_VALUE), value);
        int iValue = 0;
        if (!ParseHex16(value, &iValue))
            return "Please correct Test #1 value to see the tooltip.<br>It must be a 16-bit integer "
                   "(hexadecimal "
                   "format).";
        add("TEST #2<br><br>%d times:", editValue(EDIT_TESTS_1));
        for (const int v : {iValue, ~iValue & 0xFFFF})
        {
            add("<br><t>EMIF_write16(DAC #0, 0x%04x)<br><t>y := EMIF_read16(DAC #0)", v);
            add("<br><t>if 0x%04x != y<br><t><t>errors := errors + 1", v);
        }
        const unsigned int uWide =
            (static_cast<unsigned int>(iValue) << 16) | (~static_cast<unsigned int>(iValue) & 0xFFFFu);
        add("<br><t>EMIF_write32(DAC #0, 0x%08x)<br><t>y := EMIF_read32(DAC #0)", uWide);
        add("<br><t>if 0x%08x != y<br><t><t>errors := errors + 1", uWide);
        break;
    }
    case 5802:
        add("TEST #3<br><br>%d times:<br><t>x := rand16()", editValue(EDIT_TESTS_2));
        add("<br><br><t>16 times:<br><t><t>EMIF_write16(DAC #i, x)<br><t><t>y := EMIF_read16(DAC #i)"
            "<br><t><t>if x != y<br><t><t><t>errors := errors + 1<br><t><t>x := ~x");
        add("<br><br><t>8 times:<br><t><t>EMIF_write32(DAC # 2*i, x<<16 | ~x)<br><t><t>y := EMIF_read32(DAC "
            "# 2*i)"
            "<br><t><t>if x != y<br><t><t><t>errors := errors + 1<br><t><t>x := ~x");
        add("<br><br><t>4 times:<br><t><t>EMIF_write64(DAC # 4*i, x<<48 | (~x)<<32 | x<<16 | ~x)"
            "<br><t><t>y := EMIF_read64(DAC # 4*i)<br><t><t>if x != y<br><t><t><t>errors := errors + 1"
            "<br><t><t>x := ~x");
        add("<br><br><t>v[] = 16 x rand16()<br><t>4 times:<br><t><t>EMIF_write64(DAC # 4*i, v[4*i])"
            "<br><t>16 times:<br><t><t>y:= EMIF_read16(DAC # i)<br><t><t>if v[i] != y"
            "<br><t><t><t>errors := errors + 1");
        break;
    case 5803:
        add("TEST #4<br><br>%d times:<br><t>Write all DACs (4 x EMIF_write64)<br><t>wait and invalidate cache"
            "<br><t>from ADC #0 to ADC #15:<br><t><t>if data[EMIF] != data[SRIO]<br><t><t><t>errors := "
            "errors + 1",
            m_aiEditValues[EDIT_TESTS_3]);
        break;
    case 5804:
        add("TEST #5<br><br>%d times:<br><t>for t := 0 to %d:", m_aiEditValues[EDIT_TESTS_4],
            m_aiEditValues[EDIT_MAX_TIME_4]);
        add("<br><t><t>Write 0 to all DACs (4 x EMIF_write64)<br><t><t>Wait 500 us and invalidate cache"
            "<br><t><t>original[] := SRIO[ADCs]<br><t><t>* Write 0 to all DACs (4 x "
            "EMIF_write64)<br><t><t>Wait t ns"
            "<br><t><t>Repeat (timeout = 10000 iterations):<br><t><t><t>Invalidate cache"
            "<br><t><t><t>if SRIO[ADCs] != original[]<br><t><t><t><t>tm := time since *<br><t>tt := minimum "
            "{tm}"
            "<br>Return maximum {tt}");
        add("<br>(SRIO packets consist of %d bytes)", m_iPacketSize4);
        break;
    case 5838:
        text = "TEST #6<br><br>Tilt test<br>";
        break;
    case 5841:
        text = "TEST #7<br><br>Gains / offsets test<br>";
        break;
    case 5854:
        text = "TEST #8<br><br>Feedback loops<br>";
        break;
    case 5855:
        text = "TEST #9<br><br>Auxiliar offsets<br>";
        break;
    case 5892:
        text = "TEST #10<br><br>External Scan<br>";
        break;
    default:
        break;
    }
    return text;
}
