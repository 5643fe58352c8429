#include "litho/DialogLithoSettings.h"

#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/DialogWithEdit.h"
#include "controls/NumericColorEdit.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Units.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/run/LithoProgram.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"
#include "shell/ZoltFileDialog.h"

BEGIN_MESSAGE_MAP(CDialogLithoSettings, CZoltDialogBar)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_HSCROLL()
ON_COMMAND(ID_LITHO_SEND, &CDialogLithoSettings::OnUpdateSettings)
ON_COMMAND(IDC_CHECK_SHOW_TIP_POSITION, &CDialogLithoSettings::OnShowTipPosition)
ON_COMMAND(IDC_CHECK_FIT_TO_WINDOW, &CDialogLithoSettings::OnFitToWindow)
ON_COMMAND(IDC_CHANGE_LITHO_FONT, &CDialogLithoSettings::OnChangeFont)
ON_COMMAND(IDC_BUTTON_LITHO_CONFIG_REMOVE, &CDialogLithoSettings::OnRemoveConfig)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DRAW_CONF, &CDialogLithoSettings::OnDrawConfSelected)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_LITHO_CONFIG_REMOVE, &CDialogLithoSettings::OnUpdateRemoveConfig)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogLithoSettings::OnNumericEnter)
END_MESSAGE_MAP()

namespace
{
constexpr const char* TITLE = "Lithography settings";
constexpr const char* FONT_FILTER = "Lithography font files (*.fnt)|*.fnt|All Files (*.*)|*.*||";
// Hide read-only, overwrite prompt.
constexpr DWORD FONT_DIALOG_FLAGS = 6;
constexpr const char* NEW_CONFIG_TEXT = "begin\r\nend\r\n";
constexpr int TOOLTIP_MS = 10000;
constexpr int DECIMALS = 2;
constexpr double GRID_MINIMUM = 0.01;

struct FieldRow_t
{
    UINT nEditID;
    UINT nScrollID;
    const char* pszLabel;
    const char* pszName;
    int y;
};

constexpr FieldRow_t FIELD_ROWS[CDialogLithoSettings::FIELD_COUNT] = {
    {IDC_EDIT_LITHO_SIZE, IDC_SCROLL_LITHO_SIZE, "Size (nm):", "Size", 6},
    {IDC_EDIT_LITHO_SIMULATION_SPEED, IDC_SCROLL_SIMULATION_SPEED,
     "Horizontal speed (nm/s):", "Horizontal speed", 22},
    {IDC_EDIT_LITHO_VERTICAL_SPEED, IDC_SCROLL_VERTICAL_SPEED, "Vertical speed (nm/s):", "Vertical speed",
     38},
    {IDC_EDIT_LITHO_GRID_X, IDC_SCROLL_LITHO_GRID_X, "X (nm):", "Grid step (x)", 124},
    {IDC_EDIT_LITHO_GRID_Y, IDC_SCROLL_LITHO_GRID_Y, "Y (nm):", "Grid step (y)", 140},
};

CLithoDesignView* DesignView()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetDesignView() : nullptr;
}

void LoadConfigurationInEditors(const CString& name)
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->LoadConfigurationInEditors(name);
}

void RebuildProgram()
{
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->RebuildProgram();
}

// Both files with an empty start and finish code; a file that cannot be written is said, and
// the other one goes again, so that no half configuration is left.
bool WriteNewConfiguration(const CString& name)
{
    const CString folder = GetLithoFolder();
    const CString start = name + LITHO_START_SUFFIX + ".conf";
    const CString finish = name + LITHO_FINISH_SUFFIX + ".conf";
    const CString startPath = WriteTextFile(start, NEW_CONFIG_TEXT, folder);
    if (!startPath.IsEmpty() && !WriteTextFile(finish, NEW_CONFIG_TEXT, folder).IsEmpty())
        return true;
    if (!startPath.IsEmpty())
        DeleteFileA(startPath);
    CString message;
    message.Format("Error saving %s", (startPath.IsEmpty() ? start : finish).GetString());
    ShowMessage(message);
    return false;
}
} // namespace

bool CDialogLithoSettings::AcceptNewConfigName(const CString& name)
{
    // A configuration is two files named after it: a name that is not a plain file name could
    // write them elsewhere, and "(new...)" is the list's own entry.
    bool bPlain = !name.IsEmpty() && name.CompareNoCase(NEW_ENTRY) != 0 && name.Find("..") < 0 &&
                  name.FindOneOf("/\\:") < 0;
    for (int i = 0; bPlain && i < name.GetLength(); ++i)
    {
        const auto c = static_cast<unsigned char>(name[i]);
        bPlain = c >= 0x20 && c != 0x7f;
    }
    if (!bPlain)
        ShowMessage(
            "The configuration name \"" + name +
            "\" cannot be used: it must be a plain file name, without \"/\", \"\\\", \"..\" or control "
            "characters.");
    return bPlain;
}

CDialogLithoSettings::CDialogLithoSettings()
{
    for (std::unique_ptr<CNumericColorEdit>& pField : m_pFields)
        pField = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
}

CDialogLithoSettings::~CDialogLithoSettings() = default;

BOOL CDialogLithoSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 184, 222);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const auto Keep = [this](std::unique_ptr<CWnd> pControl)
    {
        m_arrControls.push_back(std::move(pControl));
        return true;
    };
    const auto Label = [&Keep, this](const char* pszText, const CRect& rect)
    {
        auto pLabel = std::make_unique<CStatic>();
        return pLabel->Create(pszText, WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this, IDC_STATIC) &&
               Keep(std::move(pLabel));
    };
    const auto Button = [&Keep, this](const char* pszText, DWORD dwStyle, const CRect& rect, UINT nID)
    {
        auto pButton = std::make_unique<CButton>();
        return pButton->Create(pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, rect, this, nID) &&
               Keep(std::move(pButton));
    };
    constexpr DWORD EDIT_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
    const int nGridX = FIELD_ROWS[FIELD_GRID_X].y;
    BOOL bMade = Button("Grid settings", BS_GROUPBOX, DialogUnitRect(4, nGridX - 12, 176, 44), IDC_STATIC);
    for (int i = 0; bMade && i < FIELD_COUNT; ++i)
    {
        const FieldRow_t& row = FIELD_ROWS[i];
        const int x = i >= FIELD_GRID_X ? 12 : 4;
        auto pScroll = std::make_unique<CScrollBar>();
        bMade = Label(row.pszLabel, DialogUnitRect(x, row.y + 2, 108 - x, 10)) &&
                m_pFields[i]->Create(EDIT_STYLE, DialogUnitRect(112, row.y, 48, 12), this, row.nEditID) &&
                pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(162, row.y, 14, 12), this,
                                row.nScrollID) &&
                Keep(std::move(pScroll));
    }
    bMade =
        bMade && Label("Drawing configuration:", DialogUnitRect(4, 56, 174, 10)) &&
        m_comboConfig.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                             DialogUnitRect(4, 67, 110, 120), this, IDC_COMBO_DRAW_CONF) &&
        // Wide enough for its icon beside its whole text.
        Button("Remove", BS_PUSHBUTTON, DialogUnitRect(118, 66, 58, 14), IDC_BUTTON_LITHO_CONFIG_REMOVE) &&
        m_checkShowTipPosition.Create("Show tip position",
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                      DialogUnitRect(4, 86, 174, 10), this, IDC_CHECK_SHOW_TIP_POSITION) &&
        m_checkFitToWindow.Create("Auto-rescale to fit to window when opening a new image",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                  DialogUnitRect(4, 98, 174, 16), this, IDC_CHECK_FIT_TO_WINDOW) &&
        Label("Font for text instructions:", DialogUnitRect(4, 160, 174, 10)) &&
        m_editFontFile.Create(EDIT_STYLE | ES_READONLY, DialogUnitRect(4, 171, 152, 24), this,
                              IDC_EDIT_LITHO_FONT_NAME) &&
        Button("...", BS_PUSHBUTTON, DialogUnitRect(160, 171, 16, 14), IDC_CHANGE_LITHO_FONT) &&
        Button("Up&date", BS_PUSHBUTTON, DialogUnitRect(67, 202, 50, 14), ID_LITHO_SEND);
    return bMade;
}

void CDialogLithoSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const CLithoSettings* pSettings = GetLithoSettings();
    const double values[FIELD_COUNT] = {
        pSettings ? pSettings->GetSizeInNanometers() : 0.0,
        pSettings ? pSettings->GetXYSpeed() : CLithoSettings::DEFAULT_SPEED,
        pSettings ? pSettings->GetZSpeed() : CLithoSettings::DEFAULT_SPEED,
        pSettings ? pSettings->GetGridX() : CLithoSettings::DEFAULT_GRID_STEP,
        pSettings ? pSettings->GetGridY() : CLithoSettings::DEFAULT_GRID_STEP,
    };
    for (int i = 0; i < FIELD_COUNT; ++i)
    {
        CNumericColorEdit* pField = m_pFields[i].get();
        pField->SubclassEdit(static_cast<int>(FIELD_ROWS[i].nEditID), this, false, 0x7fff, DECIMALS, true,
                             values[i], FIELD_ROWS[i].pszName);
        pField->SetSteps(1, 0.1, 0.01, 0.001);
        if (i >= FIELD_GRID_X)
            pField->SetMinimum(GRID_MINIMUM, true);
    }
    SetWindowText(TITLE);
    if (auto* pRemove = dynamic_cast<CButton*>(GetDlgItem(IDC_BUTTON_LITHO_CONFIG_REMOVE)))
    {
        // A square icon as high as the text, which keeps its room beside it.
        CRect rect;
        pRemove->GetClientRect(&rect);
        const int nSide = rect.Height() * 9 / 10;
        SetButtonIconSized(IDI_ICON_REMOVE, pRemove, nSide, nSide);
    }
    AddToolTipWithDuration(IDC_BUTTON_LITHO_CONFIG_REMOVE, "Removes the selected configuration", TOOLTIP_MS);
    m_bShowTipPosition = pSettings && pSettings->IsShowTipPosition() ? TRUE : FALSE;
    m_bFitToWindow = pSettings && pSettings->IsAutoRescale() ? TRUE : FALSE;
    m_strFontFile = pSettings ? pSettings->GetFontFile() : CString();
    RefillConfigurations();
    LoadConfigurationInEditors(m_strDrawConf);
    RefreshControls();
    OnUpdateSettings();
}

void CDialogLithoSettings::ReadControls()
{
    m_bShowTipPosition = m_checkShowTipPosition.GetCheck() != 0 ? TRUE : FALSE;
    m_bFitToWindow = m_checkFitToWindow.GetCheck() != 0 ? TRUE : FALSE;
    m_editFontFile.GetWindowText(m_strFontFile);
    m_strDrawConf = GetSelectedConfig();
}

CString CDialogLithoSettings::GetSelectedConfig() const
{
    CString name;
    if (const int iSelected = m_comboConfig.GetCurSel(); iSelected >= 0)
        m_comboConfig.GetLBText(iSelected, name);
    return name;
}

void CDialogLithoSettings::RefreshControls()
{
    m_checkShowTipPosition.SetCheck(m_bShowTipPosition ? 1 : 0);
    m_checkFitToWindow.SetCheck(m_bFitToWindow ? 1 : 0);
    m_editFontFile.SetWindowText(m_strFontFile);
    m_comboConfig.SetCurSel(FindConfig(m_strDrawConf));
}

CMeasure CDialogLithoSettings::GetSize() const
{
    return CMeasure(m_pFields[FIELD_SIZE]->GetValue(), "nm");
}

double CDialogLithoSettings::GetHorizontalSpeed() const
{
    return m_pFields[FIELD_HORIZONTAL_SPEED]->GetValue();
}

double CDialogLithoSettings::GetVerticalSpeed() const
{
    return m_pFields[FIELD_VERTICAL_SPEED]->GetValue();
}

double CDialogLithoSettings::GetGridStepX() const
{
    return m_pFields[FIELD_GRID_X]->GetValue();
}

double CDialogLithoSettings::GetGridStepY() const
{
    return m_pFields[FIELD_GRID_Y]->GetValue();
}

void CDialogLithoSettings::SetSize(const CMeasure& size)
{
    const double lfFactor = ConvertUnitFactor(size.GetUnit(), "nm");
    if (lfFactor == -1)
        return;
    m_pFields[FIELD_SIZE]->SetValue(size.GetValue(size.GetUnit()) * lfFactor);
}

void CDialogLithoSettings::SetSpeed(Field_t field, double lfSpeed, bool bFromThread)
{
    CNumericColorEdit* pField = m_pFields[field].get();
    if (bFromThread)
    {
        pField->SendSetValue(lfSpeed, true);
        pField->RefreshColor(true, true);
        return;
    }
    pField->SetValue(lfSpeed);
    pField->RefreshColor(false, true);
}

void CDialogLithoSettings::SetHorizontalSpeed(double lfSpeed, bool bFromThread)
{
    SetSpeed(FIELD_HORIZONTAL_SPEED, lfSpeed, bFromThread);
}

void CDialogLithoSettings::SetVerticalSpeed(double lfSpeed, bool bFromThread)
{
    SetSpeed(FIELD_VERTICAL_SPEED, lfSpeed, bFromThread);
}

void CDialogLithoSettings::OnDestroy()
{
    // The Remove button's icon stays its setter's.
    DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(IDC_BUTTON_LITHO_CONFIG_REMOVE)));
    CZoltDialogBar::OnDestroy();
}

void CDialogLithoSettings::OnClose()
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_SETTINGS);
}

void CDialogLithoSettings::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (!pScrollBar || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    // Any other scroll control steps the size.
    int iField = FIELD_SIZE;
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (FIELD_ROWS[i].nScrollID == nID)
            iField = i;
    CNumericColorEdit* pField = m_pFields[iField].get();
    pField->SetValue(pField->GetSteppedValue(nSBCode == SB_LINERIGHT));
}

void CDialogLithoSettings::OnUpdateSettings()
{
    for (const std::unique_ptr<CNumericColorEdit>& pField : m_pFields)
        pField->RefreshColor(false, true);
    if (CLithoSettings* pSettings = GetLithoSettings())
        pSettings->ApplyFromBar(true);
    if (CLithoDesignView* pView = DesignView(); pView && pView->GetSafeHwnd())
    {
        pView->RebuildBackground();
        pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    RebuildProgram();
}

LRESULT CDialogLithoSettings::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdateSettings();
    return 0;
}

void CDialogLithoSettings::OnShowTipPosition()
{
    ReadControls();
    if (CLithoSettings* pSettings = GetLithoSettings())
        pSettings->SetShowTipPosition(m_bShowTipPosition != FALSE);
    if (CLithoDesignView* pView = DesignView(); pView && pView->GetSafeHwnd())
    {
        const RECT marker = pView->GetTipMarkerRect(nullptr);
        pView->InvalidateRect(&marker, TRUE);
    }
}

void CDialogLithoSettings::OnFitToWindow()
{
    ReadControls();
    if (CLithoSettings* pSettings = GetLithoSettings())
        pSettings->SetAutoRescale(m_bFitToWindow != FALSE);
}

void CDialogLithoSettings::OnChangeFont()
{
    CZoltFileDialog dialog(TRUE, "litho", nullptr, FONT_DIALOG_FLAGS, FONT_FILTER, this, 1);
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    if (path.IsEmpty())
        return;
    // A font of the lithography folder is kept relative to it, so the folder can move.
    const CString folder = GetLithoFolder();
    if (!folder.IsEmpty() && path.GetLength() > folder.GetLength() + 1 &&
        path.Left(folder.GetLength()) == folder &&
        (path[folder.GetLength()] == '/' || path[folder.GetLength()] == '\\'))
        path = path.Mid(folder.GetLength() + 1);
    CLithoSettings* pSettings = GetLithoSettings();
    if (!pSettings || !pSettings->SetFontFile(path))
    {
        ShowMessage("Error: Wrong font file!");
        return;
    }
    m_strFontFile = path;
    m_editFontFile.SetWindowText(m_strFontFile);
}

int CDialogLithoSettings::FindConfig(const CString& strName) const
{
    for (int i = 0; i < m_comboConfig.GetCount(); ++i)
    {
        CString entry;
        m_comboConfig.GetLBText(i, entry);
        if (entry.CompareNoCase(strName) == 0)
            return i;
    }
    return -1;
}

void CDialogLithoSettings::Reselect(const CString& strName)
{
    m_comboConfig.SetCurSel(FindConfig(strName));
    m_strDrawConf = GetSelectedConfig();
}

void CDialogLithoSettings::AddConfiguration(const CString& strPrevious)
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    if (pManager && pManager->GetDrawingConfigCount() >= LITHO_MAX_DRAWING_CONFIGS)
    {
        ShowMessage("Too many configurations. Please, remove one of them first.");
        m_comboConfig.SetCurSel(0);
        m_strDrawConf = GetSelectedConfig();
        RefreshControls();
        return;
    }
    CDialogWithEdit dialog("Add Litho Configuration", "New configuration name:", this, "");
    if (dialog.DoModal() != IDOK)
    {
        Reselect(strPrevious);
        return;
    }
    CString name = dialog.GetText();
    if (!AcceptNewConfigName(name))
    {
        Reselect(strPrevious);
        return;
    }
    if (FindConfig(name) < 0)
    {
        name.MakeLower();
        if (!WriteNewConfiguration(name))
        {
            Reselect(strPrevious);
            return;
        }
        m_comboConfig.DeleteString(static_cast<UINT>(m_comboConfig.GetCount() - 1));
        m_comboConfig.AddString(name);
        m_comboConfig.AddString(NEW_ENTRY);
        if (CLithoCodeManager* pWritable = GetLithoCodeManager())
        {
            pWritable->AddDrawingConfig(new CLithoDrawingConfig(name));
            pWritable->LoadDrawingConfigs();
        }
        RefillManipulationConfigs();
    }
    m_strDrawConf = name;
    RefreshControls();
}

void CDialogLithoSettings::OnDrawConfSelected()
{
    const CString previous = m_strDrawConf;
    ReadControls();
    if (m_strDrawConf == NEW_ENTRY)
        AddConfiguration(previous);
    if (CLithoSettings* pSettings = GetLithoSettings())
        pSettings->SetDrawingConfig(m_strDrawConf);
    LoadConfigurationInEditors(m_strDrawConf);
    RefillConfigurations();
    RebuildProgram();
}

void CDialogLithoSettings::OnRemoveConfig()
{
    const CString name = GetSelectedConfig();
    if (name.IsEmpty() || name == NEW_ENTRY)
        return;
    if (ShowMessageBox("Do you really want to remove the '" + name + "' configuration?", MB_YESNO) != IDYES)
        return;
    if (name == DEFAULT_CONFIG)
    {
        ShowMessageBox("You cannot remove the default configuration.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (const bool bStart : {true, false})
    {
        CStringArray paths;
        FindLithoConfigurationFiles(name, bStart, &paths);
        for (int i = 0; i < paths.GetSize(); ++i)
            if (!DeleteFileA(paths[i]))
                LogMessage("[CDialogLithoSettings::OnRemoveConfig] %s could not be deleted",
                           paths[i].GetString());
    }
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
    {
        if (const CLithoDrawingConfig* pConfig = pManager->FindDrawingConfig(name))
            pManager->RemoveDrawingConfig(pConfig->GetName());
        pManager->LoadDrawingConfigs();
    }
    RefillConfigurations();
    LoadConfigurationInEditors(m_strDrawConf);
}

bool CDialogLithoSettings::IsRemovable(const CString& name)
{
    return !name.IsEmpty() && name != NEW_ENTRY && name != DEFAULT_CONFIG;
}

void CDialogLithoSettings::OnUpdateRemoveConfig(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsRemovable(GetSelectedConfig()) ? TRUE : FALSE);
}

void CDialogLithoSettings::SelectConfiguration(const CString& strName)
{
    const int iFound = FindConfig(strName);
    if (iFound < 0)
        return;
    m_comboConfig.SetCurSel(iFound);
    m_strDrawConf = GetSelectedConfig();
    if (CLithoSettings* pSettings = GetLithoSettings())
        pSettings->SetDrawingConfig(m_strDrawConf);
}

void CDialogLithoSettings::RefillConfigurations()
{
    CStringArray names;
    ListLithoConfigurations(&names);
    m_comboConfig.ResetContent();
    for (int i = 0; i < names.GetSize(); ++i)
        m_comboConfig.AddString(names[i]);
    m_comboConfig.AddString(NEW_ENTRY);
    CLithoSettings* pSettings = GetLithoSettings();
    const CString wanted = pSettings ? pSettings->GetDrawingConfig() : CString();
    // Whole names only: a prefix would choose "abc" for a configuration "ab" whose files are gone.
    int iSelected = wanted.IsEmpty() ? -1 : FindConfig(wanted);
    if (iSelected < 0)
        iSelected = FindConfig(DEFAULT_CONFIG);
    // "(new...)" is the list's command, not a configuration: a folder without configurations
    // leaves the list without a selection, and choosing "(new...)" then adds one.
    if (iSelected < 0 || iSelected >= names.GetSize())
        iSelected = names.IsEmpty() ? -1 : 0;
    m_comboConfig.SetCurSel(iSelected);
    m_strDrawConf = GetSelectedConfig();
    if (pSettings)
        pSettings->SetDrawingConfig(m_strDrawConf);
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->SetLithoDrawingConfig(m_strDrawConf, m_comboConfig.GetCurSel());
}
