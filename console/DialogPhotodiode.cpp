#include "console/DialogPhotodiode.h"

#include <cstdlib>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/PhotodiodeData.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ZoltMessages.h"
#include "modes/DialogApproachBeetle.h"
#include "modes/DialogMultiplePiezomotor.h"
#include "platform/kits/Joystick.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
constexpr char PLACEMENT_KEY[] = "Photodiode dialog placement";
constexpr char PLACEMENT_KEY_2ND[] = "Photodiode (2nd Head) dialog placement";
constexpr char TITLE[] = "Photodiode";
constexpr char TITLE_2ND[] = "Photodiode (2nd Head)";
constexpr int TUNE_FIRST_READING = 1;
constexpr int TUNE_READING = -1;
constexpr int TUNE_ENDED = 2;
constexpr int PANE_VERTICAL = 1;
constexpr int PANE_HORIZONTAL = 2;
constexpr int PANE_POWER = 3;

bool IsSecondHead()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc && pDoc->m_pPhotodiodeData && pDoc->m_pPhotodiodeData->IsSecondHead();
}

// The tip moved by a motor keeps the bar as it is at the tune's end.
bool IsMotorMoving()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const auto* pBeetle =
        pFrame ? dynamic_cast<const CDialogApproachBeetle*>(pFrame->GetApproachPanel()) : nullptr;
    return pBeetle && pBeetle->IsMoving();
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogPhotodiode, CDialogResizing)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_CONTROL(BN_CLICKED, IDC_RADIO_PHOTODIODE_LASER_ON, &CDialogPhotodiode::OnLaserOn)
ON_CONTROL(BN_CLICKED, IDC_RADIO_PHOTODIODE_LASER_OFF, &CDialogPhotodiode::OnLaserOff)
ON_CONTROL(BN_CLICKED, IDC_CHECK_TUNE, &CDialogPhotodiode::OnTuneClicked)
ON_MESSAGE(WM_JOYSTICK_L1, &CDialogPhotodiode::OnJoystickLaserOn)
ON_MESSAGE(WM_JOYSTICK_L2, &CDialogPhotodiode::OnJoystickLaserOff)
ON_MESSAGE(WM_PHOTODIODE_TUNE, &CDialogPhotodiode::OnPhotodiodeSignals)
ON_MESSAGE(WM_ENABLE_PHOTODIODE_TUNE, &CDialogPhotodiode::OnEnableTune)
ON_MESSAGE(WM_LASER_SWITCH_CHANGED, &CDialogPhotodiode::OnLaserChanged)
ON_MESSAGE(WM_LASER_CONTROL_ENABLE, &CDialogPhotodiode::OnEnableLaserButtons)
ON_MESSAGE(WM_PHOTODIODE_VALUES, &CDialogPhotodiode::OnPhotodiodeValues)
ON_MESSAGE(WM_PHOTODIODE_REFRESH, &CDialogPhotodiode::OnRefresh)
END_MESSAGE_MAP()

CDialogPhotodiode::CDialogPhotodiode(CWnd* pParent) : CDialogResizing(IDD_DIALOG_PHOTODIODE, pParent)
{
    SetPlacementKey(IsSecondHead() ? PLACEMENT_KEY_2ND : PLACEMENT_KEY);
    SetTemplateSize(176, 140);
    AddItem("Button", "", BS_OWNERDRAW, CRect(6, 6, 126, 126), IDC_BUTTON_TARGET);
    AddItem("Static", "Optical\npower", SS_CENTER, CRect(130, 6, 170, 24), IDC_STATIC);
    AddItem("Button", "", BS_OWNERDRAW, CRect(144, 26, 156, 76), IDC_BUTTON_PHOTODIODE_BAR);
    AddItem("Button", "Laser", BS_GROUPBOX, CRect(130, 78, 170, 126), IDC_STATIC);
    AddItem("Button", "On", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(134, 88, 166, 98),
            IDC_RADIO_PHOTODIODE_LASER_ON);
    AddItem("Button", "Off", BS_AUTORADIOBUTTON, CRect(134, 98, 166, 108), IDC_RADIO_PHOTODIODE_LASER_OFF);
    AddItem("Static", "", SS_OWNERDRAW, CRect(134, 109, 166, 124), IDC_STATIC_PHOTODIODE_LASER);
    AddItem("Button", "Tune Photodiode", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, CRect(6, 128, 126, 140),
            IDC_CHECK_TUNE);
    if (CPhotodiodeData* pData = Data())
        pData->UpdateChannels();
}

CDialogPhotodiode::~CDialogPhotodiode()
{
    for (const int iPane : {PANE_VERTICAL, PANE_HORIZONTAL, PANE_POWER})
        ShowValue(iPane, false, 0);
}

CPhotodiodeData* CDialogPhotodiode::Data()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pPhotodiodeData : nullptr;
}

BOOL CDialogPhotodiode::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(IsSecondHead() ? TITLE_2ND : TITLE);
    m_target.SubclassDlgItem(IDC_BUTTON_TARGET, this);
    m_sumBar.SubclassDlgItem(IDC_BUTTON_PHOTODIODE_BAR, this);
    m_laserPicture.SubclassDlgItem(IDC_STATIC_PHOTODIODE_LASER, this);
    m_laserPicture.SetBitmapID(IDB_BITMAP_PHOTODIODE_LASER_OFF);
    if (CPhotodiodeData* pData = Data())
        pData->m_iSpotX = pData->m_iSpotY = 0;
    const CElectronics* pUnit = GetElectronics();
    const bool bSTM = IsActiveHeadSTM();
    if (!pUnit || !pUnit->IsLaserControlEnabled() || bSTM)
        for (const UINT nID : {IDC_RADIO_PHOTODIODE_LASER_ON, IDC_RADIO_PHOTODIODE_LASER_OFF})
            GetDlgItem(static_cast<int>(nID))->EnableWindow(FALSE);
    else
        RefreshLaserButtons();
    m_sumBar.m_bVertical = true;
    m_sumBar.m_bScaleStrip = false;
    m_sumBar.SetBarColor(SUM_BAR_COLOR);
    m_sumBar.SetLevels(-1, -1);
    if (bSTM)
        GetDlgItem(IDC_CHECK_TUNE)->EnableWindow(FALSE);
    SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, GetSafeHwnd());
    return TRUE;
}

void CDialogPhotodiode::OnDestroy()
{
    if (GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, nullptr);
    CDialogResizing::OnDestroy();
}

void CDialogPhotodiode::OnClose()
{
    if (CPhotodiodeData* pData = Data())
        pData->StopTuneIfRunning();
    // Posted: the frame deletes this window, which must not happen inside its own handler.
    CMainDAFrame* pFrame = GetMainDAFrame();
    const HWND hFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    if (!hFrame || !::PostMessage(hFrame, WM_COMMAND, ID_ACQUISITION_PHOTODIODE, 0))
        ShowWindow(SW_HIDE);
}

void CDialogPhotodiode::OnCancel()
{
    OnClose();
}

void CDialogPhotodiode::OnPaint()
{
    CDialogResizing::OnPaint();
    RefreshLaserButtons();
    if (IsDlgButtonChecked(IDC_CHECK_TUNE) == BST_CHECKED)
        if (const CPhotodiodeData* pData = Data())
        {
            ShowSumBar(CPhotodiodeData::GetLastReading(pData->GetChannelSum()), true);
            m_target.SetSpot(pData->m_iSpotX, pData->m_iSpotY, pData->m_iSpotX, pData->m_iSpotY, true);
        }
}

void CDialogPhotodiode::RefreshLaserButtons()
{
    const CElectronics* pUnit = GetElectronics();
    const bool bOn = pUnit && pUnit->IsLaserOn();
    CheckDlgButton(IDC_RADIO_PHOTODIODE_LASER_ON, bOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_PHOTODIODE_LASER_OFF, bOn ? BST_UNCHECKED : BST_CHECKED);
    m_laserPicture.SetBitmapID(bOn ? IDB_BITMAP_PHOTODIODE_LASER_ON : IDB_BITMAP_PHOTODIODE_LASER_OFF);
}

void CDialogPhotodiode::OnLaserOn()
{
    const CElectronics* pUnit = GetElectronics();
    if (CPhotodiodeData* pData = Data(); pData && pUnit && !pUnit->IsLaserOn())
        pData->SetLaser(true);
    RefreshLaserButtons();
}

void CDialogPhotodiode::OnLaserOff()
{
    const CElectronics* pUnit = GetElectronics();
    if (CPhotodiodeData* pData = Data(); pData && pUnit && pUnit->IsLaserOn())
        pData->SetLaser(false);
    RefreshLaserButtons();
}

LRESULT CDialogPhotodiode::OnJoystickLaserOn(WPARAM, LPARAM)
{
    if (GetDlgItem(IDC_RADIO_PHOTODIODE_LASER_ON)->IsWindowEnabled())
        OnLaserOn();
    return 0;
}

LRESULT CDialogPhotodiode::OnJoystickLaserOff(WPARAM, LPARAM)
{
    if (GetDlgItem(IDC_RADIO_PHOTODIODE_LASER_OFF)->IsWindowEnabled())
        OnLaserOff();
    return 0;
}

void CDialogPhotodiode::PressTune()
{
    const CWnd* pTune = GetDlgItem(IDC_CHECK_TUNE);
    if (!pTune || !pTune->IsWindowEnabled())
        return;
    CheckDlgButton(IDC_CHECK_TUNE,
                   IsDlgButtonChecked(IDC_CHECK_TUNE) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    OnTuneClicked();
}

void CDialogPhotodiode::OnTuneClicked()
{
    OnTune(IsDlgButtonChecked(IDC_CHECK_TUNE) == BST_CHECKED);
}

void CDialogPhotodiode::OnTune(bool bChecked)
{
    CPhotodiodeData* pData = Data();
    if (bChecked)
    {
        m_target.m_bDrawSpot = true;
        if (pData)
            m_target.SetSpot(pData->m_iSpotX, pData->m_iSpotY, pData->m_iSpotX, pData->m_iSpotY, true);
        const CCommonApp* pApp = GetCommonApp();
        if (!pData || !pData->StartTune(pApp && pApp->IsAcquisitionWizard()))
        {
            m_target.m_bDrawSpot = false;
            CheckDlgButton(IDC_CHECK_TUNE, BST_UNCHECKED);
            return;
        }
        GetDlgItem(IDC_CHECK_TUNE)->EnableWindow(FALSE);
        return;
    }
    m_target.m_bDrawSpot = false;
    // It comes back with the end of the tune.
    GetDlgItem(IDC_CHECK_TUNE)->EnableWindow(FALSE);
    if (pData)
        pData->StopTune();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

LRESULT CDialogPhotodiode::OnPhotodiodeSignals(WPARAM wParam, LPARAM lParam)
{
    const auto iKind = static_cast<int>(wParam);
    const CPhotodiodeData* pData = Data();
    if (iKind == TUNE_FIRST_READING)
    {
        if (pData && pData->m_bTuneStarting)
            GetDlgItem(IDC_CHECK_TUNE)->EnableWindow(TRUE);
        if (IsDlgButtonChecked(IDC_CHECK_TUNE) != BST_CHECKED)
        {
            CheckDlgButton(IDC_CHECK_TUNE, BST_CHECKED);
            m_target.m_bDrawSpot = true;
        }
    }
    if (iKind == TUNE_ENDED)
    {
        CheckDlgButton(IDC_CHECK_TUNE, BST_UNCHECKED);
        GetDlgItem(IDC_CHECK_TUNE)->EnableWindow(IsActiveHeadSTM() ? FALSE : TRUE);
        m_target.m_bDrawSpot = false;
    }
    OnSignals(iKind);
    if (iKind == TUNE_ENDED)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (lParam)
        m_target.UpdateWindow();
    return 0;
}

void CDialogPhotodiode::OnSignals(int iKind)
{
    CPhotodiodeData* pData = Data();
    if (!pData)
        return;
    if (iKind == TUNE_FIRST_READING)
        pData->m_bTuneStarting = false;
    if (iKind == TUNE_FIRST_READING || iKind == TUNE_READING)
    {
        ShowSumBar(CPhotodiodeData::GetLastReading(pData->GetChannelSum()), true);
        m_target.FollowReadings(*pData);
        return;
    }
    if (iKind == TUNE_ENDED && !IsMotorMoving())
    {
        ShowSumBar(0, false);
        ShowValue(PANE_VERTICAL, false, 0);
        ShowValue(PANE_HORIZONTAL, false, 0);
    }
}

void CDialogPhotodiode::ShowSumBar(int iReading, bool bShow)
{
    m_sumBar.SetBarColor(SUM_BAR_COLOR);
    m_sumBar.SetLevels(CPhotodiodeData::GetSumLevel(iReading), -1);
    ShowValue(PANE_POWER, bShow, std::abs(iReading));
}

void CDialogPhotodiode::ShowValue(int iIndex, bool bShow, int iReading)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->SetStatusText(bShow ? CPhotodiodeData::GetValueText(iIndex, iReading) : CString(), iIndex,
                              TRUE);
}

LRESULT CDialogPhotodiode::OnEnableTune(WPARAM wParam, LPARAM /*lParam*/)
{
    GetDlgItem(IDC_CHECK_TUNE)->EnableWindow(wParam != 0 && !IsActiveHeadSTM() ? TRUE : FALSE);
    return 0;
}

LRESULT CDialogPhotodiode::OnLaserChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshLaserButtons();
    return 0;
}

LRESULT CDialogPhotodiode::OnEnableLaserButtons(WPARAM wParam, LPARAM /*lParam*/)
{
    for (const UINT nID : {IDC_RADIO_PHOTODIODE_LASER_ON, IDC_RADIO_PHOTODIODE_LASER_OFF})
        GetDlgItem(static_cast<int>(nID))->EnableWindow(wParam != 0 ? TRUE : FALSE);
    return 0;
}

LRESULT CDialogPhotodiode::OnPhotodiodeValues(WPARAM wParam, LPARAM lParam)
{
    if (m_target.m_bDrawSpot)
    {
        ShowValue(PANE_VERTICAL, true, static_cast<int>(wParam));
        ShowValue(PANE_HORIZONTAL, true, static_cast<int>(lParam));
    }
    CDialogMultiplePiezomotor::ShowPhotodiodeSignalsOfTune(static_cast<int>(wParam),
                                                           static_cast<int>(lParam));
    return 0;
}

LRESULT CDialogPhotodiode::OnRefresh(WPARAM wParam, LPARAM /*lParam*/)
{
    RedrawWindow(nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | (wParam != 0 ? RDW_ERASE : 0U));
    return 0;
}
