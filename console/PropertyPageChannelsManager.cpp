#include "console/PropertyPageChannelsManager.h"

#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelPrimary.h"
#include "acquisition/ChannelsManager.h"
#include "acquisition/HeadList.h"
#include "console/DialogChannelsManager.h"
#include "console/PropertySheetChannelsManager.h"
#include "controls/ColorEdit.h"
#include "controls/NumericColorEdit.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringsArray.h"
#include "foundation/Units.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPropertyPageChannelsManager, CPropertyPageResizing)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_CHANNELS_MANAGER_UNIT, &CPropertyPageChannelsManager::OnSelChangeUnit)
ON_CONTROL(CBN_EDITCHANGE, IDC_COMBO_CHANNELS_MANAGER_UNIT, &CPropertyPageChannelsManager::OnEditChangeUnit)
ON_CONTROL(EN_CHANGE, IDC_EDIT_CHANNELS_MANAGER_NAME, &CPropertyPageChannelsManager::OnChangeName)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPropertyPageChannelsManager::OnNumericValueChanged)
ON_MESSAGE(WM_COLOR_EDIT_CHANGED, &CPropertyPageChannelsManager::OnColorEditChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CPropertyPageChannelsManager::OnApplyKey)
ON_MESSAGE(WM_COLOR_EDIT_ENTER, &CPropertyPageChannelsManager::OnApplyKey)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT, &CPropertyPageChannelsManager::OnDefaultUnit)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_RESET_CHANNEL, &CPropertyPageChannelsManager::OnResetConf)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_RESET_CHANNEL,
                     &CPropertyPageChannelsManager::OnUpdateResetConf)
END_MESSAGE_MAP()

namespace
{
constexpr DWORD EDIT_STYLE = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD CHECK_STYLE = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD PUSH_STYLE = BS_PUSHBUTTON | WS_TABSTOP;

// The fields' backgrounds: editable, read-only, and with a change not yet applied.
constexpr COLORREF FIELD_COLOR = RGB(255, 255, 255);
constexpr COLORREF FIELD_READ_ONLY_COLOR = RGB(200, 200, 200);
constexpr COLORREF FIELD_MODIFIED_COLOR = RGB(255, 255, 0);
constexpr COLORREF FIELD_MODIFIED_READ_ONLY_COLOR = RGB(255, 255, 200);
constexpr COLORREF FIELD_TEXT_COLOR = RGB(0, 0, 0);
constexpr int FACTOR_DECIMALS = 6;
// The fields take any number of integer digits.
constexpr int UNLIMITED_INTEGER_DIGITS = 0x7fff;

// The page's layout, in dialog units.
std::vector<CDialog::UnitItem_t> PageLayout()
{
    return {
        {"Static", "Channel name:", 0, 7, 8, 60, 8, IDC_STATIC},
        {"Edit", "", EDIT_STYLE, 105, 6, 140, 12, IDC_EDIT_CHANNELS_MANAGER_NAME},
        {"Static", "Associated primary channel:", 0, 7, 25, 95, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 105, 23, 140, 100,
         IDC_COMBO_CHANNELS_MANAGER_ASSOCIATED_CHANNEL},
        {"Button", "Active", BS_OWNERDRAW | WS_TABSTOP, 7, 42, 35, 12, IDC_CHECK_CHANNELS_MANAGER_ACTIVE},
        {"Button", "New channel", PUSH_STYLE, 70, 41, 55, 14, IDC_BUTTON_CHANNELS_MANAGER_NEW_CHANNEL},
        {"Button", "Remove channel", PUSH_STYLE, 128, 41, 60, 14, IDC_BUTTON_CHANNELS_MANAGER_REMOVE_CHANNEL},
        {"Button", "Reset conf.", PUSH_STYLE, 191, 41, 54, 14, IDC_BUTTON_CHANNELS_MANAGER_RESET_CHANNEL},
        {"Button", "Conversion from volts", BS_GROUPBOX, 4, 62, 245, 82, IDC_STATIC},
        {"Static", "Unit name:", 0, 10, 76, 60, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 165, 74, 78, 100,
         IDC_COMBO_CHANNELS_MANAGER_UNIT},
        {"Static", "Conversion factor (U / Vinput):", 0, 10, 94, 150, 8, IDC_STATIC_CHANNELS_MANAGER_FACTOR},
        {"Edit", "", EDIT_STYLE, 165, 92, 78, 12, IDC_EDIT_CHANNELS_MANAGER_FACTOR},
        {"Static", "Offset (U that are 0 input volts):", 0, 10, 112, 150, 8,
         IDC_STATIC_CHANNELS_MANAGER_OFFSET},
        {"Edit", "", EDIT_STYLE, 165, 110, 78, 12, IDC_EDIT_CHANNELS_MANAGER_OFFSET},
        {"Button", "Default unit", CHECK_STYLE, 10, 127, 55, 12, IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT},
        {"Button", "Default feedback channel", BS_GROUPBOX, 4, 148, 245, 44,
         IDC_STATIC_DEFAULT_FEEDBACK_CHANNEL},
        {"Button", "Contact and jumping plus modes", CHECK_STYLE, 10, 161, 120, 12,
         IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK},
        {"Button", "Dynamic mode", CHECK_STYLE, 10, 175, 60, 12,
         IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC},
    };
}

std::unique_ptr<CNumericColorEdit> MakeNumberField(CWnd* pOwner)
{
    return std::make_unique<CNumericColorEdit>(pOwner, FIELD_COLOR, FIELD_READ_ONLY_COLOR,
                                               FIELD_MODIFIED_COLOR, FIELD_MODIFIED_READ_ONLY_COLOR,
                                               FIELD_TEXT_COLOR);
}
} // namespace

CPropertyPageChannelsManager::CPropertyPageChannelsManager(CPropertySheetChannelsManager* pSheet,
                                                           CChannel* pChannel, int iUnit,
                                                           std::unique_ptr<CChannel> pCopy)
    : CPropertyPageResizing(IDD_PROPPAGE_CHANNELS_MANAGER), m_pEditedChannel(std::move(pCopy)),
      m_pSheet(pSheet),
      m_pNameEdit(std::make_unique<CColorEdit>(this, FIELD_COLOR, FIELD_READ_ONLY_COLOR, FIELD_MODIFIED_COLOR,
                                               FIELD_MODIFIED_READ_ONLY_COLOR, FIELD_TEXT_COLOR)),
      m_pFactorEdit(MakeNumberField(this)), m_pOffsetEdit(MakeNumberField(this))
{
    SetTemplateInDialogUnits(253, 209, PageLayout());
    SetTemplateStyle(WS_CHILD);
    if (!m_pEditedChannel || !pChannel)
        return;
    m_pEditedChannel->CopyFrom(*pChannel);
    m_pEditedChannel->RemoveAllUnits();
    const int iSource = iUnit < 0 ? 0 : iUnit;
    if (iUnit >= 0)
    {
        m_pManagerChannel = pChannel;
        m_strInitialUnit = pChannel->GetUnitName(iUnit);
    }
    m_pEditedChannel->SetUnit(pChannel->GetUnitName(iSource), pChannel->GetFactor(iSource),
                              pChannel->GetOffset(iSource), -1);
    m_pEditedChannel->SetUnitIndex(0);
}

CPropertyPageChannelsManager::~CPropertyPageChannelsManager()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CPropertyPageChannelsManager::CreateInSheet(CWnd* pSheet)
{
    m_pParentWnd = pSheet;
    return CreateDialogWindow(pSheet, WS_CHILD);
}

CString CPropertyPageChannelsManager::GetChannelName() const
{
    return m_pEditedChannel ? m_pEditedChannel->GetName() : CString();
}

CString CPropertyPageChannelsManager::GetPrimaryName() const
{
    return m_pEditedChannel ? m_pEditedChannel->GetPrimaryChannelName() : CString();
}

CString CPropertyPageChannelsManager::GetUnitName() const
{
    return m_pEditedChannel ? m_pEditedChannel->GetUnitName(0) : CString();
}

double CPropertyPageChannelsManager::GetFactor() const
{
    return m_pEditedChannel ? m_pEditedChannel->GetFactor(0) : 1.0;
}

double CPropertyPageChannelsManager::GetOffset() const
{
    return m_pEditedChannel ? m_pEditedChannel->GetOffset(0) : 0.0;
}

int CPropertyPageChannelsManager::FindUnitInManagerChannel() const
{
    return m_pManagerChannel ? m_pManagerChannel->FindUnit(GetUnitName()) : -1;
}

bool CPropertyPageChannelsManager::IsSTMHead() const
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}

CWnd* CPropertyPageChannelsManager::GetManagerDialog() const
{
    if (!GetSafeHwnd())
        return nullptr;
    // The sheet's parent is the dialog's tab control, whose parent is the dialog.
    CWnd* pSheetWnd = GetParent();
    CWnd* pTabs = pSheetWnd ? pSheetWnd->GetParent() : nullptr;
    return pTabs ? pTabs->GetParent() : nullptr;
}

void CPropertyPageChannelsManager::SetModified(bool bModified)
{
    m_bModified = bModified;
    if (CWnd* pDialog = GetManagerDialog())
        pDialog->SetWindowText(bModified ? DIALOG_TITLE_MODIFIED : CDialogChannelsManager::CAPTION);
}

BOOL CPropertyPageChannelsManager::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && pMsg->wParam == VK_RETURN)
    {
        const CWnd* pFocus = GetFocus();
        if (pFocus &&
            (pFocus == m_pNameEdit.get() || pFocus == m_pFactorEdit.get() || pFocus == m_pOffsetEdit.get()))
            return TRUE;
    }
    return CPropertyPageResizing::PreTranslateMessage(pMsg);
}

LRESULT CPropertyPageChannelsManager::OnApplyKey(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CWnd* pDialog = GetManagerDialog())
        pDialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_CHANNELS_MANAGER_APPLY, BN_CLICKED), 0);
    return 0;
}

void CPropertyPageChannelsManager::SetDefaultUnit(bool bDefault)
{
    m_bDefaultUnit = bDefault;
    if (GetSafeHwnd())
        SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT, bDefault);
}

void CPropertyPageChannelsManager::UpdateCaption()
{
    SetCaption(GetChannelName() + " (" + GetUnitName() + ")");
}

void CPropertyPageChannelsManager::ShowControl(UINT nID, bool bShow)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CPropertyPageChannelsManager::EnableControl(UINT nID, bool bEnable)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
        pControl->EnableWindow(bEnable ? TRUE : FALSE);
}

void CPropertyPageChannelsManager::SetCheck(UINT nID, bool bChecked)
{
    CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CPropertyPageChannelsManager::ShowFactor(double lfFactor)
{
    if (!m_pFactorEdit->GetSafeHwnd())
        return;
    m_bFilling = true;
    m_pFactorEdit->SetValue(lfFactor);
    m_bFilling = false;
}

void CPropertyPageChannelsManager::ApplyFieldColors()
{
    if (m_pNameEdit->GetSafeHwnd())
        m_pNameEdit->ApplyText();
    for (CNumericColorEdit* pEdit : {m_pFactorEdit.get(), m_pOffsetEdit.get()})
        if (pEdit->GetSafeHwnd())
            pEdit->RefreshColor(false, true);
}

void CPropertyPageChannelsManager::FillPrimaryList(bool (*pfnInclude)(const CChannelPrimary& primary,
                                                                      bool bSTM))
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CHANNELS_MANAGER_ASSOCIATED_CHANNEL));
    const CChannelsManager* pManager = GetManager();
    if (!pCombo || !pManager)
        return;
    m_bFilling = true;
    pCombo->ResetContent();
    const bool bSTM = IsSTMHead();
    int iSelected = -1;
    for (int i = 0; i < pManager->GetPrimaryChannelCount(); ++i)
    {
        const CChannelPrimary* pPrimary = pManager->GetPrimaryChannelByIndex(i);
        if (!pPrimary || !pfnInclude(*pPrimary, bSTM))
            continue;
        const int iItem = pCombo->AddString(pPrimary->m_strName);
        if (pPrimary->m_strName == GetPrimaryName())
            iSelected = iItem;
    }
    pCombo->SetCurSel(iSelected);
    m_bFilling = false;
}

void CPropertyPageChannelsManager::FillUnits()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CHANNELS_MANAGER_UNIT));
    if (!pCombo)
        return;
    m_bFilling = true;
    pCombo->ResetContent();
    if (std::unique_ptr<CStringsArray> pUnits{GetKnownUnits()})
        for (int i = 0; i < pUnits->GetSize(); ++i)
            pCombo->AddString((*pUnits)[i]);
    const CString strUnit = GetUnitName();
    int iFound = -1;
    for (int i = 0; i < pCombo->GetCount() && iFound < 0; ++i)
    {
        CString strItem;
        pCombo->GetLBText(i, strItem);
        if (strItem == strUnit)
            iFound = i;
    }
    pCombo->SetCurSel(iFound);
    if (iFound < 0)
        pCombo->SetWindowText(strUnit);
    m_bFilling = false;
}

void CPropertyPageChannelsManager::ShowControls()
{
    m_bFilling = true;
    m_pNameEdit->SetText(GetChannelName());
    m_pFactorEdit->SetValue(GetFactor());
    m_pOffsetEdit->SetValue(GetOffset());
    SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT, m_bDefaultUnit);
    ApplyFieldColors();
    m_bFilling = false;
}

void CPropertyPageChannelsManager::TakeControls()
{
    m_pEditedChannel->SetName(m_pNameEdit->GetText());
    // The fields show their numbers to FACTOR_DECIMALS: a field still showing the copy's number
    // leaves the copy its full value, so that no other change of the page rounds it.
    const auto fieldValue = [](const CNumericColorEdit& edit, double lfCopy)
    {
        const double lfShown = edit.GetValue();
        return FormatFixedDecimals(lfShown, FACTOR_DECIMALS, false) ==
                       FormatFixedDecimals(lfCopy, FACTOR_DECIMALS, false)
                   ? lfCopy
                   : lfShown;
    };
    m_pEditedChannel->SetFactor(fieldValue(*m_pFactorEdit, GetFactor()), 0);
    m_pEditedChannel->SetOffset(fieldValue(*m_pOffsetEdit, GetOffset()), 0);
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CHANNELS_MANAGER_ASSOCIATED_CHANNEL)))
    {
        CString strPrimary;
        if (pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), strPrimary);
        CChannelsManager* pManager = GetManager();
        if (CChannelPrimary* pPrimary = pManager ? pManager->GetPrimaryChannel(strPrimary) : nullptr)
            m_pEditedChannel->SetNameAndPrimary(m_pEditedChannel->GetName(), pPrimary);
    }
    if (IsDlgButtonChecked(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT) == BST_CHECKED)
        m_pSheet->SetDefaultUnitPage(this);
}

void CPropertyPageChannelsManager::DoDataExchange(CDataExchange* pDX)
{
    if (!m_pEditedChannel || !GetSafeHwnd())
        return;
    if (pDX->m_bSaveAndValidate)
        TakeControls();
    else
        ShowControls();
}

void CPropertyPageChannelsManager::UpdateControls()
{
    if (GetSafeHwnd())
    {
        ShowControls();
        FillAssociatedChannels();
        FillUnits();
        UpdateConversionLabels();
        UpdateFactorOffsetLock();
    }
    SetModified(false);
}

BOOL CPropertyPageChannelsManager::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    m_bModified = false;
    m_bFilling = true;
    m_pNameEdit->SubclassDlgItem(IDC_EDIT_CHANNELS_MANAGER_NAME, this);
    const struct
    {
        CNumericColorEdit* pEdit;
        UINT nID;
        const char* pszName;
    } numberFields[] = {{m_pFactorEdit.get(), IDC_EDIT_CHANNELS_MANAGER_FACTOR, "Factor"},
                        {m_pOffsetEdit.get(), IDC_EDIT_CHANNELS_MANAGER_OFFSET, "Offset"}};
    for (const auto& field : numberFields)
    {
        field.pEdit->SubclassEdit(static_cast<int>(field.nID), this, true, UNLIMITED_INTEGER_DIGITS,
                                  FACTOR_DECIMALS, true, 0.0, field.pszName);
        field.pEdit->SetSteps(0, 1.0, 0.1, 0.01);
    }
    m_bFilling = false;
    ShowControls();
    FillAssociatedChannels();
    FillUnits();
    UpdateConversionLabels();
    UpdateFactorOffsetLock();
    m_bInitialized = TRUE;
    return TRUE;
}

bool CPropertyPageChannelsManager::StoreName()
{
    if (!GetSafeHwnd())
        return true;
    CString strName;
    GetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_NAME, strName);
    const CString strOld = GetChannelName();
    m_pEditedChannel->SetName(strName);
    if (const int iCode = m_pSheet->Validate(); iCode != 0)
    {
        m_pSheet->ShowValidationError(iCode);
        m_pEditedChannel->SetName(strOld);
        if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_EDIT_CHANNELS_MANAGER_NAME)))
        {
            pEdit->SetFocus();
            pEdit->SetSel(0, -1);
        }
        return false;
    }
    UpdateCaption();
    if (m_bInitialized)
        ClearPrimaryDefaultFlag();
    return true;
}

bool CPropertyPageChannelsManager::SaveChanges()
{
    if (!m_pEditedChannel)
        return false;
    std::unique_ptr<CChannel> pBackup = GetManager() ? GetManager()->NewChannel() : nullptr;
    if (!pBackup)
        return false;
    pBackup->CopyFrom(*m_pEditedChannel);
    const bool bDefaultUnit = m_bDefaultUnit;
    CDataExchange exchange(this, TRUE);
    DoDataExchange(&exchange);
    if (const int iCode = m_pSheet->Validate(); iCode != 0)
    {
        m_pEditedChannel->CopyFrom(*pBackup);
        m_bDefaultUnit = bDefaultUnit;
        m_pSheet->ShowValidationError(iCode);
        return false;
    }
    if (!m_pSheet->Apply(this))
        return false;
    SetModified(false);
    ApplyFieldColors();
    ClearPrimaryDefaultFlag();
    UpdateCaption();
    m_pSheet->RefreshTree();
    if (CChannelsManager* pManager = GetManager())
        pManager->NotifyChannelsChanged(true);
    return true;
}

bool CPropertyPageChannelsManager::AskSaveChanges()
{
    switch (ShowMessageBox(SAVE_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        if (!StoreName())
            return false;
        return SaveChanges();
    case IDNO:
        UpdateControls();
        return true;
    default:
        return false;
    }
}

void CPropertyPageChannelsManager::ClearPrimaryDefaultFlag()
{
    if (m_pEditedChannel)
        m_pEditedChannel->SetPrimaryDefault(false);
}

void CPropertyPageChannelsManager::ChangeUnit(const CString& strUnit)
{
    if (m_bChangingUnit || !m_pEditedChannel)
        return;
    m_bChangingUnit = true;
    const CString strOld = GetUnitName();
    if (strUnit != strOld)
        SetModified(true);
    m_pEditedChannel->SetUnitName(strUnit, 0);
    UpdateCaption();
    if (GetSafeHwnd())
    {
        UpdateConversionLabels();
        UpdateFactorOffsetLock();
    }
    const double c = ConvertUnitFactor(strOld.GetString(), strUnit.GetString());
    if (c != -1.0)
    {
        m_pEditedChannel->SetFactor(GetFactor() * c, 0);
        m_pEditedChannel->SetOffset(GetOffset() * c, 0);
        if (GetSafeHwnd())
        {
            m_bFilling = true;
            m_pFactorEdit->SetValue(GetFactor());
            m_pOffsetEdit->SetValue(GetOffset());
            m_bFilling = false;
        }
    }
    m_bChangingUnit = false;
}

void CPropertyPageChannelsManager::OnSelChangeUnit()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_CHANNELS_MANAGER_UNIT));
    if (m_bFilling || !pCombo || pCombo->GetCurSel() < 0)
        return;
    CString strUnit;
    pCombo->GetLBText(pCombo->GetCurSel(), strUnit);
    ChangeUnit(strUnit);
}

void CPropertyPageChannelsManager::OnEditChangeUnit()
{
    if (m_bFilling)
        return;
    CString strUnit;
    GetDlgItemText(IDC_COMBO_CHANNELS_MANAGER_UNIT, strUnit);
    ChangeUnit(strUnit);
}

void CPropertyPageChannelsManager::OnChangeName()
{
    if (m_bFilling || !m_pNameEdit->GetSafeHwnd())
        return;
    if (m_pNameEdit->GetText() != GetChannelName())
        SetModified(true);
}

LRESULT CPropertyPageChannelsManager::OnColorEditChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnChangeName();
    return 0;
}

LRESULT CPropertyPageChannelsManager::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_bFilling || !m_bInitialized)
        return 0;
    if (m_pFactorEdit->GetValue() != GetFactor() || m_pOffsetEdit->GetValue() != GetOffset())
        SetModified(true);
    return 0;
}

void CPropertyPageChannelsManager::OnDefaultUnit()
{
    // A ticked box stays ticked: the flag moves only when another page takes it.
    if (m_bDefaultUnit)
    {
        SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT, true);
        return;
    }
    m_pSheet->SetDefaultUnitPage(this);
    SetModified(true);
}

void CPropertyPageChannelsManager::OnResetConf()
{
    m_pSheet->RequestDefaultConfiguration(GetPrimaryName());
}

void CPropertyPageChannelsManager::OnUpdateResetConf(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bModified || !(m_pEditedChannel && m_pEditedChannel->IsPrimaryDefault()));
}

void CPropertyPageChannelsManager::OnOK()
{
    m_pSheet->Apply(this);
}
