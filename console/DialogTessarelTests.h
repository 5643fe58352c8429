#pragma once

#include <memory>
#include <vector>

#include "foundation/ZoltMessages.h"
#include "platform/ui/ListBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCommonThread;
class CDSPTests;
class CIniFile;
class CProgressInStatus;

inline constexpr UINT IDD_DIALOG_TESSAREL_TESTS = 7400;
inline constexpr int IDC_WIRE_CONFIGURATION = 4125;
inline constexpr int IDC_ICONLISTBOX_TESSAREL_TESTS = 4167;
inline constexpr int IDC_TESSAREL_TESTS_SEL_ALL = 5421;
inline constexpr int IDC_TESSAREL_TESTS_START = 4082;
// From the test worker: wParam the list index, lParam passed; WM_TESTS_FINISHED at the end.
inline constexpr UINT WM_TEST_RESULT = WM_APP + 0xA2;

// The control unit's loop-back test suite: every section of the definitions file is one test
// that sets the unit up, drives a board output or a unit output, measures it back through the
// board's test engine and is judged against the section's limits; results go to the list and to
// a summary and a detailed HTML report in the temporary folder, saved when the window closes.
// The run is a worker, "Tessarel Tests", which touches no window but by posting.
class CDialogTessarelTests : public CZoltDialog
{
public:
    static constexpr int IMAGE_PASSED = 0;
    static constexpr int IMAGE_FAILED = 1;
    static constexpr int IMAGE_NOT_RUN = 2;
    static constexpr COLORREF NOT_RUN_COLOUR = RGB(0, 70, 255);
    static constexpr COLORREF FAILED_COLOUR = RGB(252, 40, 40);
    static constexpr const char* DEFINITIONS_FILE = "TessarelInputParameters.log";

    explicit CDialogTessarelTests(CWnd* pParent = nullptr);
    ~CDialogTessarelTests() override;
    const char* GetRuntimeClassName() const override { return "CDialogTessarelTests"; }

    BOOL OnInitDialog() override;
    void OnStartTests();
    void OnSelectAll();
    std::vector<CString> GetSelectedTests() const;
    static UINT RunTests(CCommonThread* pThread);
    bool PrepareUnit();
    bool RunRampTest(const CString& name, int iOutputChannel, int iInputChannel);
    bool RunStepTest(const CString& name, int iOutputChannel, int iInputChannel);
    bool RunDigitalSignalsTest(const CString& name);

    // The result list: an item's image and text colour.
    int GetItemImage(int iIndex) const;
    COLORREF GetItemColour(int iIndex) const;
    CListBox& GetList() { return m_listTests; }
    CIniFile* GetSummaryReport() const { return m_pLog.get(); }
    CIniFile* GetDetailedReport() const { return m_pDetailedLog.get(); }
    CCommonThread* GetThread() const { return m_pThread.get(); }

protected:
    void OnDestroy();
    LRESULT OnTestResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnTestsFinished(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Item_t
    {
        int iImage;
        COLORREF colour;
    };
    // The sections of the definitions, those of its defaults file too, in file order.
    std::vector<CString> GetDefinitionSections() const;
    void FillList();
    bool HasDefinition(const CString& section, const char* pszKey) const;
    void SetItem(int iIndex, int iImage, COLORREF colour);
    void RunOneTest(int iListIndex, const CString& name);

    std::unique_ptr<CDSPTests> m_pDSPTests;
    std::unique_ptr<CIniFile> m_pLog;
    std::unique_ptr<CIniFile> m_pDetailedLog;
    std::unique_ptr<CIniFile> m_pInputParameters;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    std::vector<int> m_aSelected;
    bool m_bFirstRun = true;
    CListBox m_listTests;
    std::unique_ptr<CCommonThread> m_pThread;
    std::vector<Item_t> m_arrItems;
};
