#include "litho/DialogRescaleLithography.h"

#include <vector>

#include "controls/NumericEdit.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/instructions/LithoInstBlock.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogRescaleLithography, CDialogResizing)
ON_COMMAND(IDC_CHECK_KEEP_PROPORTION, &CDialogRescaleLithography::OnCheckBox)
ON_COMMAND(IDC_CHECK_FIT_LITHO_TO_WINDOW, &CDialogRescaleLithography::OnCheckBox)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogRescaleLithography::OnNumericChanged)
END_MESSAGE_MAP()

namespace
{
constexpr const char* X_NAME = "Scale X Factor";
constexpr const char* Y_NAME = "Scale Y Factor";
constexpr int FACTOR_DECIMALS = 4;
constexpr int FACTOR_DIGITS = 6;
} // namespace

CDialogRescaleLithography::CDialogRescaleLithography(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_RESCALE_LITHOGRAPHY, pParent)
{
    const std::vector<UnitItem_t> arrItems = {
        {"Static", "Scale X as a factor:", 0, 7, 9, 80, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 90, 7, 60, 12, IDC_EDIT_X_SCALE_FACTOR},
        {"ScrollBar", "", SBS_HORZ, 151, 7, 16, 12, IDC_SPIN_SCALE_X_FACTOR},
        {"Static", "Scale Y as a factor:", 0, 7, 27, 80, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 90, 25, 60, 12, IDC_EDIT_Y_SCALE_FACTOR},
        {"ScrollBar", "", SBS_HORZ, 151, 25, 16, 12, IDC_SPIN_SCALE_Y_FACTOR},
        {"Button", "Keep proportion", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 45, 80, 10, IDC_CHECK_KEEP_PROPORTION},
        {"Button", "Fit to window", BS_AUTOCHECKBOX | WS_TABSTOP, 90, 45, 80, 10,
         IDC_CHECK_FIT_LITHO_TO_WINDOW},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 63, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 95, 63, 50, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(175, 84, arrItems);
}

CDialogRescaleLithography::~CDialogRescaleLithography() = default;

BOOL CDialogRescaleLithography::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Rescale Lithography");
    const struct
    {
        std::unique_ptr<CNumericEdit>* ppEdit;
        int nID;
        int nSpinID;
        const char* pszName;
        double lfValue;
    } edits[] = {{&m_pEditX, IDC_EDIT_X_SCALE_FACTOR, IDC_SPIN_SCALE_X_FACTOR, X_NAME, m_lfXFactor},
                 {&m_pEditY, IDC_EDIT_Y_SCALE_FACTOR, IDC_SPIN_SCALE_Y_FACTOR, Y_NAME, m_lfYFactor}};
    for (const auto& edit : edits)
    {
        *edit.ppEdit = std::make_unique<CNumericEdit>(this);
        (*edit.ppEdit)
            ->SubclassEdit(edit.nID, this, false, FACTOR_DIGITS, FACTOR_DECIMALS, true, edit.lfValue,
                           edit.pszName, -1, edit.nSpinID);
        (*edit.ppEdit)->SetSteps(0, 0.1, 1.0, 1.0);
        (*edit.ppEdit)->SetMinimum(0.0, true);
    }
    m_lfLastX = m_lfXFactor;
    m_lfLastY = m_lfYFactor;
    CheckDlgButton(IDC_CHECK_KEEP_PROPORTION, m_bKeepProportion ? 1 : 0);
    CheckDlgButton(IDC_CHECK_FIT_LITHO_TO_WINDOW, m_bFitToWindow ? 1 : 0);
    UpdateControls();
    return TRUE;
}

void CDialogRescaleLithography::ReadControls()
{
    if (!m_hWnd)
        return;
    m_bKeepProportion = IsDlgButtonChecked(IDC_CHECK_KEEP_PROPORTION) != 0;
    m_bFitToWindow = IsDlgButtonChecked(IDC_CHECK_FIT_LITHO_TO_WINDOW) != 0;
    if (m_pEditX)
        m_lfXFactor = m_pEditX->GetValue();
    if (m_pEditY)
        m_lfYFactor = m_pEditY->GetValue();
}

void CDialogRescaleLithography::UpdateControls()
{
    if (!m_hWnd || !m_pEditX || !m_pEditY)
        return;
    m_bUpdating = true;
    if (m_bFitToWindow)
    {
        // A program whose extent is 0 on an axis keeps that axis as it is.
        const CLithoCodeManager* pManager = GetLithoCodeManager();
        const CLithoInstBlock* pProgram = pManager ? pManager->GetProgram() : nullptr;
        const CRealPoint factors =
            pProgram ? pProgram->GetFitFactors(0.0, m_bKeepProportion) : CRealPoint(1.0, 1.0);
        m_lfXFactor = factors.x;
        m_lfYFactor = factors.y;
    }
    else if (m_bKeepProportion)
        m_lfYFactor = m_lfXFactor;
    m_pEditX->SetValue(m_lfXFactor, false, true);
    m_pEditY->SetValue(m_lfYFactor, false, true);
    m_lfLastX = m_lfXFactor;
    m_lfLastY = m_lfYFactor;
    const BOOL bX = m_bFitToWindow ? FALSE : TRUE;
    const BOOL bY = !m_bFitToWindow && !m_bKeepProportion ? TRUE : FALSE;
    for (const auto& [nID, bEnable] :
         {std::pair{IDC_EDIT_X_SCALE_FACTOR, bX}, std::pair{IDC_SPIN_SCALE_X_FACTOR, bX},
          std::pair{IDC_EDIT_Y_SCALE_FACTOR, bY}, std::pair{IDC_SPIN_SCALE_Y_FACTOR, bY}})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
    m_bUpdating = false;
}

void CDialogRescaleLithography::OnCheckBox()
{
    ReadControls();
    UpdateControls();
}

LRESULT CDialogRescaleLithography::OnNumericChanged(WPARAM, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (m_bUpdating || !pEdit || !m_pEditX || !m_pEditY)
        return 0;
    const bool bKeep = IsDlgButtonChecked(IDC_CHECK_KEEP_PROPORTION) != 0;
    const double lfValue = pEdit->GetValue();
    m_bUpdating = true;
    if (pEdit == m_pEditX.get() && lfValue != m_lfLastX)
    {
        m_lfLastX = lfValue;
        if (bKeep)
        {
            m_pEditY->SetValue(lfValue, false, true);
            m_lfLastY = lfValue;
            m_pEditY->SetSel(-1, -1);
        }
    }
    else if (pEdit == m_pEditY.get() && lfValue != m_lfLastY)
    {
        m_lfLastY = lfValue;
        if (bKeep)
        {
            m_pEditX->SetValue(lfValue, false, true);
            m_lfLastX = lfValue;
            m_pEditX->SetSel(-1, -1);
        }
    }
    m_bUpdating = false;
    return 0;
}

void CDialogRescaleLithography::OnOK()
{
    ReadControls();
    if (m_pTarget)
        m_pTarget->Scale(m_lfXFactor, m_lfYFactor);
    if (CLithoDesignView* pView = GetLithoDesignView())
    {
        pView->RebuildBackground();
        pView->Invalidate(TRUE);
    }
    EndDialog(IDOK);
}
