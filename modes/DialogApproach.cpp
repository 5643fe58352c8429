#include "modes/DialogApproach.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "dsp/ApproachTypeCodes.h"
#include "foundation/Logger.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Button.h"

BEGIN_MESSAGE_MAP(CDialogApproach, CDialogResizing)
ON_MESSAGE(WM_LONG_TIME_Z_STEP, &CDialogApproach::OnLongTimeZStep)
ON_MESSAGE(WM_GAMEPAD_CLICK, &CDialogApproach::OnGamepadClick)
END_MESSAGE_MAP()

LRESULT CDialogApproach::OnLongTimeZStep(WPARAM wParam, LPARAM /*lParam*/)
{
    OneStepMotion(wParam != 0);
    return 0;
}

CDialogApproach::CDialogApproach(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialogResizing(nIDTemplate, pParentWnd), m_nIDApproachTemplate(nIDTemplate)
{
    SetApproachDialogInterface(this);
}

CDialogApproach::~CDialogApproach()
{
    ClearRegistration<CApproachDialogInterface>(this, GetApproachDialogInterface, SetApproachDialogInterface);
}

int CDialogApproach::GetApproachTypeCode() const
{
    // Asked from the DSP thread: the head is read under its lock.
    CString approach;
    ReadActiveHead([&approach](const CHeadSettings& head) { approach = head.GetApproach(); });
    return ::GetApproachTypeCode(approach);
}

BOOL CDialogApproach::SendAxisCommand(const CString& strCommand, const CString& strArgument)
{
    LogMessage("[CDialogApproach::SendAxisCommand] No positioner takes \"%s %s\"", strCommand.GetString(),
               strArgument.GetString());
    return FALSE;
}

BOOL CDialogApproach::MakeSteps()
{
    LogMessage("[CDialogApproach::MakeSteps] No positioner makes the %d steps", m_iNumberOfSteps);
    return FALSE;
}

BOOL CDialogApproach::CreateHidden()
{
    SetStartHidden();
    const BOOL bCreated = CreateModeless();
    if (bCreated)
        ShowWindow(SW_HIDE);
    return bCreated;
}

BOOL CDialogApproach::CreateModeless()
{
    return Create(m_nIDApproachTemplate, nullptr);
}

CString CDialogApproach::GetApproachType() const
{
    return GetHeadApproachType();
}

CString CDialogApproach::GetHeadApproachType()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? pHead->GetApproach() : CString();
}

void CDialogApproach::HidePanel()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetApproachPanel() == this)
    {
        pFrame->HideApproachDialog();
        return;
    }
    ShowWindow(SW_HIDE);
}

CJoystick* CDialogApproach::GetGamepad() const
{
    return m_pGamepad ? m_pGamepad : GetJoystick();
}

void CDialogApproach::ForwardGamepadButton(int nID, WPARAM wParam)
{
    auto* pButton = dynamic_cast<CButton*>(GetDlgItem(nID));
    if (!pButton || !pButton->IsWindowEnabled() || !pButton->IsWindowVisible())
        return;
    const bool bPressed = wParam != 0;
    const CJoystick* pGamepad = GetGamepad();
    const bool bFollow = pGamepad && pGamepad->IsButtonPressed(WM_JOYSTICK_START);
    const bool bTicked = pButton->GetCheck() == BST_CHECKED;
    if (bFollow ? bPressed != bTicked : bPressed)
        PostMessage(WM_GAMEPAD_CLICK, static_cast<WPARAM>(nID), 0);
}

LRESULT CDialogApproach::OnGamepadClick(WPARAM wParam, LPARAM /*lParam*/)
{
    if (auto* pButton = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(wParam)));
        pButton && pButton->IsWindowEnabled())
        pButton->Click();
    return 0;
}
