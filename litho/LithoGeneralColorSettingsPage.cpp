#include "litho/LithoGeneralColorSettingsPage.h"

#include "controls/NumericEdit.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoColorSettings.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD COLOR_BUTTON = BS_OWNERDRAW | WS_TABSTOP;
constexpr int BUTTON_IDS[] = {IDC_COLOR_INST_SELECTED, IDC_COLOR_INST_NEW, IDC_COLOR_INST_DONE,
                              IDC_COLOR_CROSS};
constexpr int DOT_SIZE_DIGITS = 3;
} // namespace

BEGIN_MESSAGE_MAP(CLithoGeneralColorSettingsPage, CZoltPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_COLOR_INST_SELECTED, IDC_COLOR_CROSS,
                 &CLithoGeneralColorSettingsPage::OnColorButton)
END_MESSAGE_MAP()

CLithoGeneralColorSettingsPage::CLithoGeneralColorSettingsPage(CLithoColorSettings* pSettings)
    : CZoltPropertyPage(IDD_PROPPAGE_LITHOGRAPHY_GENERAL_COLOR_SETTINGS), m_pSettings(pSettings)
{
    SetCaption("General Color Settings");
    SetTemplateInDialogUnits(180, 110,
                             {{"Static", "Selected instructions", SS_LEFT, 8, 10, 90, 10, 0},
                              {"Button", "", COLOR_BUTTON, 110, 8, 30, 14, IDC_COLOR_INST_SELECTED},
                              {"Static", "New instructions", SS_LEFT, 8, 28, 90, 10, 0},
                              {"Button", "", COLOR_BUTTON, 110, 26, 30, 14, IDC_COLOR_INST_NEW},
                              {"Static", "Executed instructions", SS_LEFT, 8, 46, 90, 10, 0},
                              {"Button", "", COLOR_BUTTON, 110, 44, 30, 14, IDC_COLOR_INST_DONE},
                              {"Static", "Tip Position", SS_LEFT, 8, 64, 90, 10, 0},
                              {"Button", "", COLOR_BUTTON, 110, 62, 30, 14, IDC_COLOR_CROSS},
                              {"Static", "Dot Size", SS_LEFT, 8, 84, 90, 10, 0},
                              {"Edit", "", ES_RIGHT | WS_TABSTOP, 110, 82, 30, 12, IDC_EDIT_DOT_SIZE},
                              {"ScrollBar", "", SBS_HORZ, 141, 82, 16, 12, IDC_SPIN_DOT_SIZE}});
}

CLithoGeneralColorSettingsPage::~CLithoGeneralColorSettingsPage() = default;

COLORREF CLithoGeneralColorSettingsPage::GetWorkingColor(int iColor) const
{
    return iColor >= 0 && iColor < COLOR_COUNT ? m_arrColors[iColor] : 0;
}

BOOL CLithoGeneralColorSettingsPage::OnInitDialog()
{
    CZoltPropertyPage::OnInitDialog();
    const int iDotSize = m_pSettings ? m_pSettings->GetDotSize() : CLithoColorSettings::DEFAULT_DOT_SIZE;
    m_pDotSize = std::make_unique<CNumericEdit>(this);
    m_pDotSize->SubclassEdit(IDC_EDIT_DOT_SIZE, this, false, DOT_SIZE_DIGITS, 0, true, iDotSize, "Dot Size",
                             -1, IDC_SPIN_DOT_SIZE);
    m_pDotSize->SetSteps(0, 1.0, 1.0, 1.0);
    m_pDotSize->SetMinimum(1.0, true);
    if (m_pSettings)
    {
        m_arrColors[SELECTED] = m_pSettings->GetSelectedColor();
        m_arrColors[NEW] = m_pSettings->GetNewColor();
        m_arrColors[EXECUTED] = m_pSettings->GetExecutedColor();
        m_arrColors[TIP] = m_pSettings->GetTipColor();
    }
    for (int i = 0; i < COLOR_COUNT; ++i)
        m_arrButtons[i].AttachToItem(BUTTON_IDS[i], this, m_arrColors[i], m_arrColors[i], m_arrColors[i], 0);
    return TRUE;
}

void CLithoGeneralColorSettingsPage::OnColorButton(UINT nID)
{
    for (int i = 0; i < COLOR_COUNT; ++i)
    {
        if (BUTTON_IDS[i] != static_cast<int>(nID))
            continue;
        CHOOSECOLORA choice;
        choice.hwndOwner = GetSafeHwnd();
        choice.rgbResult = m_arrColors[i];
        choice.lpCustColors = m_arrCustomColors;
        choice.Flags = CC_FULLOPEN | CC_RGBINIT;
        if (!ChooseColorA(&choice))
            return;
        m_arrColors[i] = choice.rgbResult;
        m_arrButtons[i].SetFrameColor(m_arrColors[i], true);
        return;
    }
}

void CLithoGeneralColorSettingsPage::OnOK()
{
    CZoltPropertyPage::OnOK();
    if (!m_pSettings)
        return;
    m_pSettings->SetSelectedColor(m_arrColors[SELECTED]);
    m_pSettings->SetNewColor(m_arrColors[NEW]);
    m_pSettings->SetExecutedColor(m_arrColors[EXECUTED]);
    m_pSettings->SetTipColor(m_arrColors[TIP]);
    if (m_pDotSize)
        m_pSettings->SetDotSize(static_cast<int>(m_pDotSize->GetValue()));
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (CLithoDesignView* pDesign = pFrame ? pFrame->GetDesignView() : nullptr)
    {
        CClientDC dc(pDesign);
        pDesign->DrawProgram(&dc);
        pDesign->Invalidate(TRUE);
    }
    if (pFrame && pFrame->GetCodeView())
        RefreshRunHighlight();
}
