#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "controls/NumericEdit.h"
#include "controls/ProgressInStatus.h"
#include "foundation/CommonThread.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/File.h"
#include "shell/ZoltDialog.h"

class CZoltStatic;

// From the link-test worker to its dialog. wParam: low word the test, high word the kind below.
inline constexpr UINT WM_C6678_TEST_PROGRESS = 0x80F7;
// lParam a heap CString, one piece of the log, freed by the dialog.
inline constexpr UINT WM_C6678_TEST_LOG = 0x80F5;
inline constexpr WORD C6678_TEST_STARTED = 0;
// lParam a heap C6678TestResult_t freed by the dialog.
inline constexpr WORD C6678_TEST_RESULT = 1;
// lParam the bits of a float percentage.
inline constexpr WORD C6678_TEST_PROGRESS = 2;
inline constexpr int C6678_TEST_COUNT = 10;
inline constexpr int C6678_TEST_EDITS = 8;
// A test whose board neither answers nor moves its progress for this long ends the run (logged).
inline constexpr DWORD C6678_TEST_PROGRESS_BOUND_MS = 30000;

struct C6678TestResult_t
{
    int iTests;
    int iResult;
};

// "C6678 Tests": the networked board's own self-tests of its converter links and some firmware
// functions. The host only sets each test's parameters, starts it with one action and collects
// progress, log text and result on the worker "C6678 Tests", which talks to this dialog only by
// posted messages; every run is logged to a text file. The same dialog sets the board's
// interrupt period and delay cycles. GUI thread only, except RunTestsThread.
class CDialogC6678Tests : public CZoltDialog
{
public:
    static constexpr UINT IDD = 5778;
    static constexpr UINT IDC_RUN_TESTS = 5780;
    static constexpr UINT IDC_CONTINUOUS = 5785;
    static constexpr UINT IDC_TEST1_VALUE = 5793;
    static constexpr UINT IDC_TEST4_PACKET_SIZE = 5834;
    static constexpr UINT IDC_DELAY_CYCLES = 5835;
    static constexpr UINT IDC_UPDATE_DELAY = 5836;
    static constexpr UINT IDC_SAMPLING_PERIOD = 5870;

    // A row of the test table; dwCapability 0 for the tests every board has.
    struct TestRow_t
    {
        UINT nCheck;
        const char* pszText;
        UINT nResult;
        UINT nOverall;
        UINT nHelp;
        DWORD dwCapability;
    };
    static const std::array<TestRow_t, C6678_TEST_COUNT>& GetTestRows();
    // A numeric edit: control, title, default and the test row it sits on (-1 the delay cycles).
    struct EditRow_t
    {
        UINT nID;
        const char* pszTitle;
        int iDefault;
        int iRow;
    };
    static const std::array<EditRow_t, C6678_TEST_EDITS>& GetEditRows();
    CNumericEdit* GetEdit(int iIndex) const;

    explicit CDialogC6678Tests(CWnd* pParent = nullptr);
    ~CDialogC6678Tests() override;

    const char* GetRuntimeClassName() const override { return "CDialogC6678Tests"; }

    // The handlers' work, public for the tests that drive the dialog.
    void OnRunTests();
    void OnUpdateDelay();
    void OnSamplingPeriodChanged();
    void OnCancel() override;
    CString GetToolTipText(UINT nHelpID) const;
    // From the start of a run until its end message is handled, so that nothing the worker posted
    // is left behind when the dialog closes.
    bool IsRunning() const { return m_bRunning; }
    // The folder of the run logs: the program's data folder, the private temporary folder without
    // an application; empty keeps the default.
    void SetLogFolder(const CString& folder) { m_strLogFolder = folder; }
    CString GetLogPath() const { return m_strLogPath; }
    void SetProgressBound(DWORD dwMs) { m_dwProgressBoundMs = dwMs; }
    const CComboBox& GetPeriodCombo() const { return m_comboPeriod; }

    static UINT RunTestsThread(CCommonThread* pThread);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnTestProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnLogText(WPARAM wParam, LPARAM lParam);
    LRESULT OnTestsFinished(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool ReadParameters();
    bool OpenLogFile();
    void ShowResult(int iTest, const C6678TestResult_t& result);
    void UpdateControls();
    void PostLogText(const CString& text) const;
    void Post(WORD wKind, int iTest, LPARAM lParam) const;
    // The worker's steps: one test, then the wait for the board's echo.
    void RunOneTest(CCommonThread* pThread, int iTest);
    bool WaitForTestEnd(CCommonThread* pThread, int iTest);
    void SendTestParameters(int iTest);

    std::array<bool, C6678_TEST_COUNT> m_abSelected{};
    bool m_bContinuous = false;
    // The numeric edits' values of the last run (GetEditRows), test 1's value and test 4's packet
    // size.
    std::array<int, C6678_TEST_EDITS> m_aiEditValues{};
    int m_iValue1 = 0x5555;
    int m_iPacketSize4 = 224;
    std::array<long long, C6678_TEST_COUNT> m_allOverall{};
    int m_iCurrentTest = 0;
    bool m_bRunning = false;
    std::unique_ptr<CCommonThread> m_pThread;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    std::unique_ptr<CFile> m_pLogFile;
    std::array<std::unique_ptr<CNumericEdit>, C6678_TEST_EDITS> m_arrEdits;
    std::array<std::unique_ptr<CZoltStatic>, C6678_TEST_COUNT> m_arrHelpIcons;
    CComboBox m_comboPeriod;
    CString m_strLogFolder;
    CString m_strLogPath;
    std::atomic<DWORD> m_dwProgressBoundMs{C6678_TEST_PROGRESS_BOUND_MS};
};
