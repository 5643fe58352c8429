#include "console/PageDAFZSelec.h"

#include <vector>

#include "acquisition/FZDAData.h"
#include "acquisition/GCSettings.h"
#include "console/CurveSheetMessages.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPageDAFZSelec, CCurveFZPropertyPage)
ON_COMMAND(IDC_RADIO_BASIC, &CPageDAFZSelec::OnRadioBasic)
ON_COMMAND(IDC_RADIO_ADVANCED, &CPageDAFZSelec::OnRadioAdvanced)
ON_COMMAND(IDC_RADIO_PIEZORESPONSE_LOOPS, &CPageDAFZSelec::OnRadioPFM)
END_MESSAGE_MAP()

namespace
{
const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Level", BS_GROUPBOX, 7, 7, 256, 70, IDC_STATIC},
        {"Button", "Basic", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 22, 40, 12, IDC_RADIO_BASIC},
        {"Button", "Advanced", BS_AUTORADIOBUTTON, 20, 38, 50, 12, IDC_RADIO_ADVANCED},
        {"Button", "Voltage Spectroscopy PFM", BS_AUTORADIOBUTTON, 20, 54, 110, 12,
         IDC_RADIO_PIEZORESPONSE_LOOPS},
    };
    return items;
}

constexpr UINT RADIOS[] = {IDC_RADIO_BASIC, IDC_RADIO_ADVANCED, IDC_RADIO_PIEZORESPONSE_LOOPS};
constexpr UINT LEVEL_MESSAGES[] = {WM_CURVE_LEVEL_SIMPLE, WM_CURVE_LEVEL_ADVANCED, WM_CURVE_LEVEL_PFM};
} // namespace

CPageDAFZSelec::CPageDAFZSelec(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_CURVE_SELECTION)
{
    SetCaption("Level");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
}

void CPageDAFZSelec::TellSheet(UINT nMessage, bool bPost)
{
    CWnd* pSheet = GetParent();
    if (!pSheet)
        return;
    if (bPost)
        pSheet->PostMessage(nMessage, 0, 0);
    else
        pSheet->SendMessage(nMessage, 0, 0);
}

BOOL CPageDAFZSelec::OnInitDialog()
{
    CCurveFZPropertyPage::OnInitDialog();
    const CFZDAData* pData = GetDAData();
    const int iStored = pData ? pData->GetInterfaceType() : CFZDAData::LEVEL_ADVANCED;
    int iShown = iStored;
    // Generic curves have no basic level, the other kinds no PFM one: both show as Advanced.
    const UINT nHidden = IsGC() ? IDC_RADIO_BASIC : IDC_RADIO_PIEZORESPONSE_LOOPS;
    if (CWnd* pHidden = GetDlgItem(static_cast<int>(nHidden)))
        pHidden->ShowWindow(SW_HIDE);
    if ((IsGC() && iShown == CFZDAData::LEVEL_SIMPLE) || (!IsGC() && iShown == CFZDAData::LEVEL_PFM) ||
        iShown < 0 || iShown > CFZDAData::LEVEL_PFM)
        iShown = CFZDAData::LEVEL_ADVANCED;
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(static_cast<int>(RADIOS[i]), i == iShown ? BST_CHECKED : BST_UNCHECKED);
    // The sheet shows the stored level's pages; one shown as another level gets that level's, once
    // the page is made.
    if (iShown != iStored)
        TellSheet(LEVEL_MESSAGES[iShown], true);
    return TRUE;
}

void CPageDAFZSelec::SetGenericMode(int iMode) const
{
    const CFZDAData* pData = GetDAData();
    if (auto* pGC = dynamic_cast<CGCSettings*>(pData ? pData->GetCurrentSettings() : nullptr))
        pGC->SetMode(iMode);
}

void CPageDAFZSelec::OnRadioBasic()
{
    if (CFZDAData* pData = GetDAData())
        pData->SetInterfaceType(CFZDAData::LEVEL_SIMPLE);
    TellSheet(WM_CURVE_LEVEL_SIMPLE, false);
}

void CPageDAFZSelec::OnRadioAdvanced()
{
    if (CFZDAData* pData = GetDAData())
        pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
    SetGenericMode(GC_MODE_RAMP);
    TellSheet(WM_CURVE_LEVEL_ADVANCED, false);
}

void CPageDAFZSelec::OnRadioPFM()
{
    if (CFZDAData* pData = GetDAData())
        pData->SetInterfaceType(CFZDAData::LEVEL_PFM);
    SetGenericMode(GC_MODE_IN_FIELD_LOOPS);
    TellSheet(WM_CURVE_LEVEL_PFM, false);
}

void CPageDAFZSelec::SelectPFMLevel()
{
    CheckDlgButton(IDC_RADIO_BASIC, BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_ADVANCED, BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_PIEZORESPONSE_LOOPS, BST_CHECKED);
    OnRadioPFM();
}
