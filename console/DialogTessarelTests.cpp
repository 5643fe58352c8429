#include "console/DialogTessarelTests.h"

#include <algorithm>
#include <cfloat>
#include <sstream>
#include <string>

#include "acquisition/DSPTests.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "controls/ProgressInStatus.h"
#include "devices/Tessarel.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/CommonThread.h"
#include "foundation/DateTime.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Rect.h"
#include "shell/ZoltDialogBar.h"

namespace
{
constexpr const char* START_TEXT = "Start tests";
constexpr const char* STOP_TEXT = "Stop tests";
constexpr const char* PASSED_KEY = "Test passed";
constexpr int POLLING_MS = 5;
constexpr double HIGH_VOLTAGE_GAIN = 15.0;
constexpr double CUT_OFF_LEVEL = 70.7;
constexpr double CUT_OFF_TOLERANCE = 0.3;

constexpr const char* WIRING[] = {
    "BNC A -> CH5 In",   "BNC B -> CH6 In",    "BNC C -> CH7 In",
    "BNC D -> CH8 In",   "VCO Out -> Ext In",  "Loopback cable in the Digital IN/OUT",
    "CH12 O  -> ZMod",   "CH13 O -> Bias Mod", "CH14 O -> HV Fn",
    "LV CH6 O -> HV Fl", "LV CH7 O -> HV Sum"};

CTessarel* GetTessarelUnit()
{
    return dynamic_cast<CTessarel*>(GetElectronics());
}

CString ReportName(const char* pszKind, int iSerial, const CString& date)
{
    CString name;
    name.Format("Tessarel%.03d%s%s.html", iSerial, pszKind, date.GetString());
    return name;
}

std::unique_ptr<CIniFile> MakeReport(const CString& name)
{
    const CString folder = TempFolder();
    // No defaults for a report: a new one starts empty, without a warning about the missing file.
    auto pReport = std::make_unique<CIniFile>(name, "", true, folder, true, folder, false);
    pReport->m_iLayout = 2;
    return pReport;
}

CString Section(const char* pszKind, const CString& name)
{
    CString section;
    section.Format("%s-%s", pszKind, name.GetString());
    return section;
}

// A settings file is a few kilobytes; anything far larger is not one.
constexpr ULONGLONG SETTINGS_FILE_MAX_BYTES = 16u * 1024u * 1024u;

// The section headers of a settings file in the order the file holds them (the file's reader
// sorts its entries by section).
void AppendSectionsInFileOrder(const CString& path, std::vector<CString>* parrSections)
{
    CString text;
    if (!ReadFileToString(path, &text, SETTINGS_FILE_MAX_BYTES))
        return;
    std::istringstream lines(std::string(text.GetString(), static_cast<std::size_t>(text.GetLength())));
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (first == std::string::npos || line[first] != '[' || line[last] != ']' || last <= first + 1)
            continue;
        const CString section(line.substr(first + 1, last - first - 1).c_str());
        if (std::find(parrSections->begin(), parrSections->end(), section) == parrSections->end())
            parrSections->push_back(section);
    }
}

void PostStatus(int iPane, const CString& text)
{
    if (HWND hFrame = GetMainDAFrameWindow())
        ::PostMessage(hFrame, WM_SET_STATUS_TEXT, static_cast<WPARAM>(iPane),
                      reinterpret_cast<LPARAM>(new CString(text)));
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogTessarelTests, CZoltDialog)
ON_WM_DESTROY()
ON_COMMAND(IDC_TESSAREL_TESTS_START, &CDialogTessarelTests::OnStartTests)
ON_COMMAND(IDC_TESSAREL_TESTS_SEL_ALL, &CDialogTessarelTests::OnSelectAll)
ON_MESSAGE(WM_TEST_RESULT, &CDialogTessarelTests::OnTestResult)
ON_MESSAGE(WM_TESTS_FINISHED, &CDialogTessarelTests::OnTestsFinished)
END_MESSAGE_MAP()

CDialogTessarelTests::CDialogTessarelTests(CWnd* pParent) : CZoltDialog(IDD_DIALOG_TESSAREL_TESTS, pParent)
{
    SetTemplateSize(262, 246);
    AddItem("Button", "Wire Configuration", BS_GROUPBOX, CRect(5, 5, 257, 100), IDC_WIRE_CONFIGURATION);
    int y = 15;
    for (const char* pszLine : WIRING)
    {
        AddItem("Static", pszLine, SS_LEFT, CRect(12, y, 250, y + 8), 0);
        y += 8;
    }
    AddItem("ListBox", "", LBS_MULTIPLESEL | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
            CRect(5, 105, 257, 220), IDC_ICONLISTBOX_TESSAREL_TESTS);
    AddItem("Button", "Select all", BS_PUSHBUTTON | WS_TABSTOP, CRect(5, 225, 65, 241),
            IDC_TESSAREL_TESTS_SEL_ALL);
    AddItem("Button", START_TEXT, BS_PUSHBUTTON | WS_TABSTOP, CRect(70, 225, 150, 241),
            IDC_TESSAREL_TESTS_START);
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(197, 225, 257, 241), IDOK);
}

CDialogTessarelTests::~CDialogTessarelTests()
{
    if (m_pThread)
        m_pThread->Stop(TRUE);
    if (m_pLog)
        m_pLog->Save();
    if (m_pDetailedLog)
        m_pDetailedLog->Save();
}

BOOL CDialogTessarelTests::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Tessarel Tests");
    m_pDSPTests = std::make_unique<CDSPTests>();
    CString date = CDateTime().FormatDate(FALSE);
    date.Replace('/', '-');
    int iSerial = 0;
    GetControlUnitSerialNumber(&iSerial);
    m_pLog = MakeReport(ReportName("Log", iSerial, date));
    m_pDetailedLog = MakeReport(ReportName("DetailedLog", iSerial, date));
    // Saved by this window only: a report half-written by a run still going stays unsaved.
    m_pLog->m_bSaveOnDestroy = false;
    m_pDetailedLog->m_bSaveOnDestroy = false;
    m_pInputParameters = std::make_unique<CIniFile>(DEFINITIONS_FILE, CString("Default") + DEFINITIONS_FILE,
                                                    false, "", false, "", false);
    m_pInputParameters->m_bSaveOnDestroy = false;
    AddPanel(IDC_WIRE_CONFIGURATION, true, false);
    m_pThread = std::make_unique<CCommonThread>("Tessarel Tests");
    m_pThread->SetFunction(&CDialogTessarelTests::RunTests, this);
    m_listTests.SubclassDlgItem(IDC_ICONLISTBOX_TESSAREL_TESTS, this);
    FillList();
    return bResult;
}

void CDialogTessarelTests::OnDestroy()
{
    // The run ends before the reports it writes are saved.
    if (m_pThread)
        m_pThread->Stop(TRUE);
    m_pProgress.reset();
    CZoltDialog::OnDestroy();
}

std::vector<CString> CDialogTessarelTests::GetDefinitionSections() const
{
    std::vector<CString> arrSections;
    if (!m_pInputParameters)
        return arrSections;
    AppendSectionsInFileOrder(m_pInputParameters->GetUserFilePath(), &arrSections);
    AppendSectionsInFileOrder(m_pInputParameters->GetDefaultFilePath(), &arrSections);
    // Sections the files did not show as headers (none when they were read whole) go last.
    const CStringsArray sections = m_pInputParameters->GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
        if (std::find(arrSections.begin(), arrSections.end(), sections[i]) == arrSections.end())
            arrSections.push_back(sections[i]);
    return arrSections;
}

bool CDialogTessarelTests::HasDefinition(const CString& section, const char* pszKey) const
{
    return m_pInputParameters->HasKey(section, pszKey) || m_pInputParameters->HasDefault(section, pszKey);
}

void CDialogTessarelTests::FillList()
{
    m_listTests.ResetContent();
    m_arrItems.clear();
    for (const CString& section : GetDefinitionSections())
    {
        m_listTests.AddString(section);
        m_arrItems.push_back({IMAGE_NOT_RUN, NOT_RUN_COLOUR});
    }
}

void CDialogTessarelTests::SetItem(int iIndex, int iImage, COLORREF colour)
{
    if (iIndex >= 0 && iIndex < static_cast<int>(m_arrItems.size()))
        m_arrItems[static_cast<std::size_t>(iIndex)] = {iImage, colour};
}

int CDialogTessarelTests::GetItemImage(int iIndex) const
{
    return iIndex >= 0 && iIndex < static_cast<int>(m_arrItems.size())
               ? m_arrItems[static_cast<std::size_t>(iIndex)].iImage
               : -1;
}

COLORREF CDialogTessarelTests::GetItemColour(int iIndex) const
{
    return iIndex >= 0 && iIndex < static_cast<int>(m_arrItems.size())
               ? m_arrItems[static_cast<std::size_t>(iIndex)].colour
               : CLR_INVALID;
}

void CDialogTessarelTests::OnSelectAll()
{
    if (m_listTests.GetCount() > 0)
        m_listTests.SelItemRange(TRUE, 0, m_listTests.GetCount() - 1);
}

void CDialogTessarelTests::OnStartTests()
{
    CString caption;
    GetDlgItemText(IDC_TESSAREL_TESTS_START, caption);
    if (caption != START_TEXT)
    {
        SetDlgItemText(IDC_TESSAREL_TESTS_START, START_TEXT);
        m_pThread->Stop(TRUE);
        return;
    }
    m_aSelected.clear();
    const int iSelected = m_listTests.GetSelCount();
    if (iSelected <= 0)
    {
        ShowMessageBox("You must select at least one test", MB_ICONERROR);
        return;
    }
    m_aSelected.resize(static_cast<std::size_t>(iSelected));
    m_listTests.GetSelItems(iSelected, m_aSelected.data());
    std::sort(m_aSelected.begin(), m_aSelected.end());
    if (m_bFirstRun)
        m_bFirstRun = false;
    else
        FillList();
    m_pProgress = std::make_unique<CProgressInStatus>("Performing Tessarel tests", iSelected);
    ShowMessage("The head must be disconnected for Tessarel tests.");
    if (CElectronics* pUnit = GetElectronics())
        pUnit->WarnSecureButtonPressed("the tests", false, true);
    if (!m_pDSPTests->ConfirmFeedbackOff())
        return;
    SetDlgItemText(IDC_TESSAREL_TESTS_START, STOP_TEXT);
    if (!m_pThread->Start())
    {
        SetDlgItemText(IDC_TESSAREL_TESTS_START, START_TEXT);
        m_pProgress.reset();
    }
}

std::vector<CString> CDialogTessarelTests::GetSelectedTests() const
{
    const std::vector<CString> arrSections = GetDefinitionSections();
    if (m_aSelected.empty())
        return arrSections;
    std::vector<CString> arrNames;
    for (const int iIndex : m_aSelected)
        if (iIndex >= 0 && iIndex < static_cast<int>(arrSections.size()))
            arrNames.push_back(arrSections[static_cast<std::size_t>(iIndex)]);
    return arrNames;
}

LRESULT CDialogTessarelTests::OnTestResult(WPARAM wParam, LPARAM lParam)
{
    const int iIndex = static_cast<int>(wParam);
    if (iIndex < 0 || iIndex >= m_listTests.GetCount())
        return 0;
    const bool bPassed = lParam != 0;
    CString text;
    m_listTests.GetText(iIndex, text);
    text += bPassed ? " finished successfully" : " finished unsuccessfully";
    const bool bWasSelected = m_listTests.GetSel(iIndex) > 0;
    m_listTests.DeleteString(static_cast<UINT>(iIndex));
    m_listTests.InsertString(iIndex, text);
    m_listTests.SetSel(iIndex, bWasSelected);
    SetItem(iIndex, bPassed ? IMAGE_PASSED : IMAGE_FAILED,
            bPassed ? GetSysColor(COLOR_WINDOWTEXT) : FAILED_COLOUR);
    if (m_pProgress)
        m_pProgress->StepIt();
    return 0;
}

LRESULT CDialogTessarelTests::OnTestsFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_pProgress.reset();
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
    SetDlgItemText(IDC_TESSAREL_TESTS_START, START_TEXT);
    PostStatus(2, "");
    PostStatus(3, "");
    m_pThread->Stop(TRUE);
    return 0;
}

UINT CDialogTessarelTests::RunTests(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogTessarelTests*>(pThread->m_pData);
    const int iSections = static_cast<int>(pDialog->GetDefinitionSections().size());
    const std::vector<CString> arrNames = pDialog->GetSelectedTests();
    const CWaitCursor wait;
    if (CMicro* pMicro = GetMicro())
        pMicro->StopThread(TRUE, TRUE, TRUE);
    pDialog->PrepareUnit();
    const int n = static_cast<int>(arrNames.size());
    for (int i = 0; i < n; ++i)
    {
        pThread->KeepAlive();
        if (pThread->m_bStopThread)
            break;
        CString text;
        text.Format("\tPerforming %s", arrNames[static_cast<std::size_t>(i)].GetString());
        PostStatus(2, text);
        text.Format("\tTest %d/%d", i + 1, n);
        PostStatus(3, text);
        const int iListIndex =
            static_cast<int>(pDialog->m_aSelected.size()) == iSections || pDialog->m_aSelected.empty()
                ? i
                : pDialog->m_aSelected[static_cast<std::size_t>(i)];
        pDialog->RunOneTest(iListIndex, arrNames[static_cast<std::size_t>(i)]);
    }
    ::PostMessage(pDialog->GetSafeHwnd(), WM_TESTS_FINISHED, 0, 0);
    return 0;
}

void CDialogTessarelTests::RunOneTest(int iListIndex, const CString& name)
{
    CIniFile& definitions = *m_pInputParameters;
    CTessarel* pUnit = GetTessarelUnit();
    const CString initial = HasDefinition(name, "InitialCommandToTessarel")
                                ? definitions.GetString(name, "InitialCommandToTessarel")
                                : "";
    const CString final = HasDefinition(name, "FinalCommandToTessarel")
                              ? definitions.GetString(name, "FinalCommandToTessarel")
                              : "";
    if (!initial.IsEmpty() && pUnit)
        pUnit->SendCommand(initial);
    if (HasDefinition(name, "Set Bias to low voltage"))
        if (CTopoDlgBar* pBar = GetTopoDlgBar())
            pBar->PostMessage(WM_CHECK_DLG_BUTTON, IDC_CHECK_HIGH_VOLTAGE_BIAS,
                              definitions.GetBool(name, "Set Bias to low voltage") ? BST_UNCHECKED
                                                                                   : BST_CHECKED);
    if (HasDefinition(name, "BNC") && pUnit)
    {
        const CString bnc = definitions.GetString(name, "BNC");
        const char cOutput = bnc == "A" || bnc == "B" || bnc == "C" ? bnc[0] : 'D';
        CString command;
        command.Format("BNC%c %i", cOutput, static_cast<int>(definitions.GetNumber(name, "BNC channel")));
        pUnit->SendCommand(command);
    }
    const int iInput = HasDefinition(name, "Input channel")
                           ? static_cast<int>(definitions.GetNumber(name, "Input channel"))
                           : 0;
    const int iOutput = HasDefinition(name, "Output channel")
                            ? static_cast<int>(definitions.GetNumber(name, "Output channel"))
                            : 0;
    const CString kind = definitions.GetString(name, "Test kind");
    bool bPassed = false;
    if (kind == "Ramp")
        bPassed = RunRampTest(name, iOutput, iInput + 1);
    else if (kind == "Step")
        bPassed = RunStepTest(name, iOutput, iInput + 1);
    else if (kind == "Digital Signals")
        bPassed = RunDigitalSignalsTest(name);
    if (!final.IsEmpty() && pUnit)
        pUnit->SendCommand(final);
    ::PostMessage(GetSafeHwnd(), WM_TEST_RESULT, static_cast<WPARAM>(iListIndex), bPassed ? 1 : 0);
}

bool CDialogTessarelTests::PrepareUnit()
{
    if (CTessarel* pUnit = GetTessarelUnit())
    {
        pUnit->SetHighVoltageOn(false);
        if (CTopoDlgBar* pBar = GetTopoDlgBar())
            pBar->PostMessage(WM_REDRAW_BAR, 0, 0);
    }
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_PUT_ALL_OUTPUTS_TO_0_SLOW, POLLING_MS);
    if (CMicro* pMicro = GetMicro())
    {
        pMicro->ChangeXYGain(HIGH_VOLTAGE_GAIN, 0);
        pMicro->ChangeZGain(HIGH_VOLTAGE_GAIN, 0, FALSE);
    }
    return true;
}

bool CDialogTessarelTests::RunRampTest(const CString& name, int iOutputChannel, int iInputChannel)
{
    CIniFile& definitions = *m_pInputParameters;
    const double lfMinGain = definitions.GetNumber(name, "Min allowed gain");
    const double lfMaxGain = definitions.GetNumber(name, "Max allowed gain");
    const CMeasure minOffset = definitions.GetMeasure(name, "Min allowed offset");
    const CMeasure maxOffset = definitions.GetMeasure(name, "Max allowed offset");
    const CMeasure minNoise = definitions.GetMeasure(name, "Min allowed noise");
    const CMeasure maxNoise = definitions.GetMeasure(name, "Max allowed noise");
    const CMeasure first = HasDefinition(name, "First value") ? definitions.GetMeasure(name, "First value")
                                                              : CMeasure(-32767.0, "DAC");
    const CMeasure last = HasDefinition(name, "Last value") ? definitions.GetMeasure(name, "Last value")
                                                            : CMeasure(32767.0, "DAC");
    const CString section = Section("Ramp", name);
    double lfGain = 0.0;
    double lfOffset = 0.0;
    const double lfNoise = m_pDSPTests->RunRampTest(iInputChannel, iOutputChannel, &lfGain, &lfOffset,
                                                    section, false, static_cast<int>(first.GetValue("DAC")),
                                                    static_cast<int>(last.GetValue("DAC")));
    // Without a board the engine gives no noise at all: it fails as the largest noise does.
    const CMeasure noise(GetDsp() && GetDPRam() && GetMicro() ? lfNoise : DBL_MAX, "mV");
    const CMeasure offset(lfOffset, "mV");
    CIniFile& detailed = *m_pDetailedLog;
    detailed.SetNumber(section, "Noise Max(mV)_MAX", maxNoise.GetValue("mV"));
    detailed.SetNumber(section, "Noise Max(mV)_MIN", minNoise.GetValue("mV"));
    detailed.SetNumber(section, "Noise Max(mV)", RoundToDecimals(noise.GetValue("mV"), 1));
    detailed.SetNumber(section, "Gain_MAX", lfMaxGain);
    detailed.SetNumber(section, "Gain_MIN", lfMinGain);
    detailed.SetNumber(section, "Gain", RoundToSignificantDigits(lfGain, 4));
    detailed.SetNumber(section, "Offset(mV)_MAX", maxOffset.GetValue("mV"));
    detailed.SetNumber(section, "Offset(mV)_MIN", minOffset.GetValue("mV"));
    detailed.SetNumber(section, "Offset(mV)", RoundToDecimals(offset.GetValue("mV"), 1));
    const bool bPassed = !(noise < minNoise || noise > maxNoise || lfGain < lfMinGain || lfGain > lfMaxGain ||
                           offset < minOffset || offset > maxOffset);
    m_pLog->SetBool(section, PASSED_KEY, bPassed);
    detailed.SetBool(section, PASSED_KEY, bPassed);
    return bPassed;
}

bool CDialogTessarelTests::RunStepTest(const CString& name, int iOutputChannel, int iInputChannel)
{
    const CMeasure expected = m_pInputParameters->GetMeasure(name, "Expected cut-off frequency");
    const CString section = Section("Step", name);
    const CMeasure measured = m_pDSPTests->RunStepTest(iInputChannel, iOutputChannel, CUT_OFF_LEVEL,
                                                       expected.GetValue("Hz"), false, section);
    const CMeasure tolerance = expected * CUT_OFF_TOLERANCE;
    const CMeasure low = expected - tolerance;
    const CMeasure high = expected + tolerance;
    const bool bPassed = !(measured < low || measured > high);
    CIniFile& detailed = *m_pDetailedLog;
    detailed.SetNumber(section, "Cut-off frequency (Hz)",
                       RoundToSignificantDigits(measured.GetValue("Hz"), 4));
    detailed.SetNumber(section, "Cut-off frequency (Hz)_MIN", low.GetValue("Hz"));
    detailed.SetNumber(section, "Cut-off frequency (Hz)_MAX", high.GetValue("Hz"));
    m_pLog->SetBool(section, PASSED_KEY, bPassed);
    detailed.SetBool(section, PASSED_KEY, bPassed);
    return bPassed;
}

bool CDialogTessarelTests::RunDigitalSignalsTest(const CString& name)
{
    const bool bPassed = m_pDSPTests->RunDigitalSignalsTest(name, false);
    m_pLog->SetBool(name, PASSED_KEY, bPassed);
    m_pDetailedLog->SetBool(name, PASSED_KEY, bPassed);
    return bPassed;
}
