#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PhotodiodeData.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

void CMainDAFrame::ShowPhotodiodeDialog(int iHead)
{
    CDADoc* pDoc = m_pDADoc;
    if (!m_pDialogPhotodiode && (!pDoc || !pDoc->m_pPhotodiodeData))
        return;
    if (!m_pDialogPhotodiode)
        pDoc->m_pPhotodiodeData->SetHead(iHead);
    ToggleDialogPhotodiode();
}

void CMainDAFrame::OnPhotodiode()
{
    ShowPhotodiodeDialog(0);
}

void CMainDAFrame::OnPhotodiode2nd()
{
    ShowPhotodiodeDialog(1);
}

void CMainDAFrame::OnUpdatePhotodiode(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = m_pDADoc;
    const bool bSecond = pCmdUI->m_nID == ID_ACQUISITION_PHOTODIODE_2ND;
    const bool bOpenHere = m_pDialogPhotodiode && pDoc && pDoc->m_pPhotodiodeData &&
                           pDoc->m_pPhotodiodeData->IsSecondHead() == bSecond;
    // One window at a time: the other head's command waits until it is closed. The second head's
    // opens only while a second head is in use, which the frame cannot tell yet.
    const bool bCanOpen =
        !bSecond && !m_pDialogPhotodiode && pDoc && pDoc->m_pPhotodiodeData && !IsActiveHeadSTM();
    pCmdUI->Enable(bOpenHere || bCanOpen ? TRUE : FALSE);
    pCmdUI->SetCheck(bOpenHere ? 1 : 0);
}

LRESULT CMainDAFrame::OnJoystickL1(WPARAM, LPARAM)
{
    OnJoystickPhotodiodeButton(WM_JOYSTICK_L1);
    return 0;
}

LRESULT CMainDAFrame::OnJoystickL2(WPARAM, LPARAM)
{
    OnJoystickPhotodiodeButton(WM_JOYSTICK_L2);
    return 0;
}

void CMainDAFrame::OnJoystickPhotodiodeButton(UINT nTrigger)
{
    const CHeadSettings* pHead = GetHeadSettings();
    const bool bFirst = m_pJoystick && m_pJoystick->IsButtonPressed(WM_JOYSTICK_L1);
    const bool bSecond = m_pJoystick && m_pJoystick->IsButtonPressed(WM_JOYSTICK_L2);
    if (!pHead || pHead->IsSTM() || (!bFirst && !bSecond))
        return;
    // The laser goes on while the first trigger is down, or when the first moves with the second
    // down; the second alone switches it off.
    const bool bWanted = bFirst || (nTrigger == WM_JOYSTICK_L1 && bSecond);
    const bool bBoth = bFirst && bSecond;
    const CElectronics* pUnit = GetElectronics();
    if (!pUnit || !pUnit->IsLaserControlEnabled() || (bWanted == pUnit->IsLaserOn() && !bBoth))
        return;
    if (m_pDialogPhotodiode && m_pDialogPhotodiode->GetSafeHwnd())
    {
        if (bBoth)
            m_pDialogPhotodiode->PressTune();
        else
            m_pDialogPhotodiode->PostMessage(bWanted ? WM_JOYSTICK_L1 : WM_JOYSTICK_L2, bWanted ? 0 : 1, 0);
        return;
    }
    CDADoc* pDoc = m_pDADoc;
    if (!pDoc || !pDoc->m_pPhotodiodeData)
        return;
    if (!bBoth)
    {
        pDoc->m_pPhotodiodeData->SetLaser(bWanted);
        return;
    }
    // Both held: the window of the first head opens, its laser on, and the tune starts.
    ShowPhotodiodeDialog(0);
    if (!m_pDialogPhotodiode || !m_pDialogPhotodiode->GetSafeHwnd())
        return;
    m_pDialogPhotodiode->PostMessage(WM_JOYSTICK_L1, 0, 0);
    m_pDialogPhotodiode->PressTune();
    m_pDialogPhotodiode->GetTarget().Invalidate(FALSE);
}
