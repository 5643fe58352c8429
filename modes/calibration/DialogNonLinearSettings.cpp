#include "modes/calibration/DialogNonLinearSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace
{
constexpr int DECIMALS = 6;
constexpr int STEP_MULTIPLICATIVE = 1;

// One constant's row: its label, edit and arrows, in dialog units.
struct ConstantRow_t
{
    const char* pszLabel;
    const char* pszName;
    UINT nLabelID;
    UINT nEditID;
    UINT nScrollID;
    int y;
};

constexpr ConstantRow_t ROWS[] = {
    {"C:", "C", IDC_STATIC_NON_LINEAR_C, IDC_EDIT_NON_LINEAR_C, IDC_SCROLL_NON_LINEAR_C, 4},
    {"I:", "I", IDC_STATIC_NON_LINEAR_I, IDC_EDIT_NON_LINEAR_I, IDC_SCROLL_NON_LINEAR_I, 20},
};

constexpr DialogButtonRow_t UPDATE_BUTTON = {
    IDC_BUTTON_NON_LINEAR_UPDATE, "Update", BS_PUSHBUTTON, 70, 36, 48, 12};

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(
        pParent, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
        CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogNonLinearSettings, CZoltDialogBar)
ON_WM_HSCROLL()
ON_COMMAND(IDC_BUTTON_NON_LINEAR_UPDATE, &CDialogNonLinearSettings::OnUpdate)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogNonLinearSettings::OnEditEnter)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_NON_LINEAR_UPDATE, &CDialogNonLinearSettings::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

CDialogNonLinearSettings::CDialogNonLinearSettings() : m_pEditC(MakeEdit(this)), m_pEditI(MakeEdit(this)) {}

CDialogNonLinearSettings::~CDialogNonLinearSettings() = default;

BOOL CDialogNonLinearSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 122, 52);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    CNumericColorEdit* tpEdits[] = {m_pEditC.get(), m_pEditI.get()};
    for (int i = 0; i < static_cast<int>(std::size(ROWS)); ++i)
    {
        const ConstantRow_t& row = ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(4, row.y + 2, 14, 10), this, row.nLabelID) ||
            !tpEdits[i]->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(20, row.y, 80, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(102, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    return CreateDialogButton(UPDATE_BUTTON, this, m_arrControls) ? TRUE : FALSE;
}

void CDialogNonLinearSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const CNonLinearData* pData = GetNonLinearData();
    const double tlfValues[] = {pData ? pData->C.load() * C_DISPLAY_FACTOR : 0.0,
                                pData ? pData->I.load() : 0.0};
    CNumericColorEdit* tpEdits[] = {m_pEditC.get(), m_pEditI.get()};
    for (int i = 0; i < static_cast<int>(std::size(ROWS)); ++i)
    {
        tpEdits[i]->SubclassEdit(static_cast<int>(ROWS[i].nEditID), this, false, 0x7fff, DECIMALS, true,
                                 tlfValues[i], ROWS[i].pszName);
        tpEdits[i]->SetSteps(STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001);
        tpEdits[i]->RefreshColor(false, true);
    }
    SetWindowText(CAPTION);
}

void CDialogNonLinearSettings::Apply(const CNumericColorEdit* pEdit)
{
    if (CNonLinearData* pData = GetNonLinearData())
    {
        if (pEdit == m_pEditC.get())
            pData->C = pEdit->GetValue() / C_DISPLAY_FACTOR;
        else
            pData->I = pEdit->GetValue();
    }
}

void CDialogNonLinearSettings::OnUpdate()
{
    for (CNumericColorEdit* pEdit : {m_pEditC.get(), m_pEditI.get()})
    {
        Apply(pEdit);
        pEdit->RefreshColor(false, true);
    }
}

void CDialogNonLinearSettings::SetValues(double lfDisplayedC, double lfI)
{
    m_pEditC->SetValue(lfDisplayedC);
    m_pEditI->SetValue(lfI);
    OnUpdate();
}

LRESULT CDialogNonLinearSettings::OnEditEnter(WPARAM, LPARAM)
{
    OnUpdate();
    return 0;
}

void CDialogNonLinearSettings::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // Only the arrows step: thumb dragging and page steps leave the constants alone.
    if (!pScrollBar || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    CNumericColorEdit* pEdit = static_cast<UINT>(pScrollBar->GetDlgCtrlID()) == IDC_SCROLL_NON_LINEAR_I
                                   ? m_pEditI.get()
                                   : m_pEditC.get();
    pEdit->SetValue(pEdit->GetSteppedValue(nSBCode == SB_LINERIGHT));
    Apply(pEdit);
    pEdit->RefreshColor(false, true);
}

void CDialogNonLinearSettings::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
