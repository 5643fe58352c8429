#include "console/DialogWebCamAdvancedSettings.h"

#include "console/WebCamView.h"
#include "controls/ControlHelpers.h"
#include "devices/WebCamWrapper.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ListBox.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogWebCamAdvancedSettings, CZoltDialog)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_WEBCAM_DRIVERS, &CDialogWebCamAdvancedSettings::OnSelectDevice)
ON_COMMAND(IDC_BUTTON_WEBCAM_DRIVER_CONNECT, &CDialogWebCamAdvancedSettings::OnConnectNow)
END_MESSAGE_MAP()

CDialogWebCamAdvancedSettings::CDialogWebCamAdvancedSettings(int iCurrentDevice, CWebCamView* pView)
    : CZoltDialog(IDD_DIALOG_WEBCAM_ADVANCED_SETTINGS, pView), m_pView(pView),
      m_iOpeningDevice(iCurrentDevice), m_iSelectedDevice(iCurrentDevice)
{
    SetTemplateInDialogUnits(
        200, 150,
        {{"Button", "Driver", BS_GROUPBOX, 7, 7, 186, 86, IDC_STATIC},
         {"ListBox", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 14, 19, 172, 44,
          IDC_LIST_WEBCAM_DRIVERS},
         {"Button", "Connect now!", WS_TABSTOP, 14, 67, 60, 14, IDC_BUTTON_WEBCAM_DRIVER_CONNECT},
         {"Button", "Use selected driver as default", BS_AUTOCHECKBOX | WS_TABSTOP, 80, 69, 106, 10,
          IDC_CHECK_WEBCAM_DRIVER_AUTOCONNECT},
         {"Button", "Capture files", BS_GROUPBOX, 7, 97, 186, 28, IDC_STATIC},
         {"Button", "Use default file names", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 109, 172, 10,
          IDC_CHECK_WEBCAM_USE_DEFAULT_NAME},
         {"Button", "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 130, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 143, 130, 50, 14, IDCANCEL}});
}

BOOL CDialogWebCamAdvancedSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Optical Microscope Settings");
    auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_WEBCAM_DRIVERS));
    CStringsArray arrNames;
    if (m_pView && m_pView->GetCamera())
        m_pView->GetCamera()->GetDeviceNames(&arrNames);
    if (pList)
    {
        for (int i = 0; i < arrNames.GetSize(); ++i)
            pList->AddString(arrNames[i]);
        if (m_iSelectedDevice != -1)
            pList->SetCurSel(m_iSelectedDevice);
        SetListBoxHorizontalExtent(pList);
    }
    if (CIniFile* pIni = GetIniFile())
    {
        CheckDlgButton(IDC_CHECK_WEBCAM_DRIVER_AUTOCONNECT,
                       pIni->GetString(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_DRIVER, "String",
                                       true) != CWebCamView::NO_DRIVER
                           ? 1
                           : 0);
        CheckDlgButton(IDC_CHECK_WEBCAM_USE_DEFAULT_NAME,
                       pIni->GetBool(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_NAMES) ? 1 : 0);
    }
    return TRUE;
}

void CDialogWebCamAdvancedSettings::OnSelectDevice()
{
    if (const auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_WEBCAM_DRIVERS)))
        m_iSelectedDevice = pList->GetCurSel();
}

void CDialogWebCamAdvancedSettings::OnConnectNow()
{
    if (m_pView)
        m_pView->ConnectDriver(m_iSelectedDevice, true);
}

void CDialogWebCamAdvancedSettings::OnOK()
{
    CString strDriver = CWebCamView::NO_DRIVER;
    if (IsDlgButtonChecked(IDC_CHECK_WEBCAM_DRIVER_AUTOCONNECT) && m_iSelectedDevice >= 0 && m_pView &&
        m_pView->GetCamera())
        strDriver = m_pView->GetCamera()->GetDeviceName(m_iSelectedDevice);
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetString(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_DRIVER, strDriver);
        pIni->SetBool(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_NAMES,
                      IsDlgButtonChecked(IDC_CHECK_WEBCAM_USE_DEFAULT_NAME) != 0);
    }
    CZoltDialog::OnOK();
}

void CDialogWebCamAdvancedSettings::OnCancel()
{
    if (m_pView && m_pView->GetDeviceIndex() != m_iOpeningDevice)
        m_pView->ConnectDriver(m_iOpeningDevice, true);
    CZoltDialog::OnCancel();
}
