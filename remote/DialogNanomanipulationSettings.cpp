#include "remote/DialogNanomanipulationSettings.h"

#include <algorithm>

#include "acquisition/ManipulationSettings.h"
#include "controls/NumericEdit.h"
#include "resources/Resource.h"

namespace
{
constexpr int SPEED_INTEGER_DIGITS = 6;
constexpr int SPEED_DECIMALS = 2;
} // namespace

CDialogNanomanipulationSettings::CDialogNanomanipulationSettings(CManipulationSettings* pSettings,
                                                                 CWnd* pParentWnd)
    : CZoltDialog(IDD_DIALOG_MANIPULATION_SETTINGS, pParentWnd), m_pSettings(pSettings)
{
    SetTemplateInDialogUnits(
        150, 56,
        {{"Static", "Speed (nm/s): ", SS_LEFT, 7, 9, 52, 10, IDC_STATIC},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 62, 7, 52, 12, IDC_EDIT_NANOMANIPULATION_SPEED},
         {"ScrollBar", "", SBS_HORZ, 116, 7, 20, 12, IDC_SCROLL_NANOMANIPULATION_SPEED},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 18, 34, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 82, 34, 50, 14, IDCANCEL}});
}

CDialogNanomanipulationSettings::~CDialogNanomanipulationSettings() = default;

BOOL CDialogNanomanipulationSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    const double lfSpeed = m_pSettings != nullptr ? m_pSettings->m_lfSpeed : MINIMUM_SPEED;
    m_pEditSpeed = std::make_unique<CNumericEdit>(this);
    m_pEditSpeed->SubclassEdit(IDC_EDIT_NANOMANIPULATION_SPEED, this, false, SPEED_INTEGER_DIGITS,
                               SPEED_DECIMALS, true, lfSpeed, "Speed", -1, IDC_SCROLL_NANOMANIPULATION_SPEED);
    m_pEditSpeed->SetSteps(0, 0.1, 0.01, 0.001);
    m_pEditSpeed->SetMinimum(MINIMUM_SPEED, true);
    return TRUE;
}

void CDialogNanomanipulationSettings::OnOK()
{
    if (m_pSettings != nullptr && m_pEditSpeed != nullptr)
    {
        // A value typed below the minimum is held at it when the field is left; OK may come first.
        m_pSettings->m_lfSpeed = std::max(m_pEditSpeed->GetValue(), MINIMUM_SPEED);
    }
    CZoltDialog::OnOK();
}
