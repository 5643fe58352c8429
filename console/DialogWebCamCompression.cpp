#include "console/DialogWebCamCompression.h"

#include "controls/WizardMessageBoxes.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

CDialogWebCamCompression::CDialogWebCamCompression(const CStringsArray& arrNames, const CString& strCurrent)
    : CZoltDialog(IDD_DIALOG_WEBCAM_COMPRESSION), m_arrNames(arrNames), m_strCompression(strCurrent)
{
    SetTemplateInDialogUnits(160, 110,
                             {{"ListBox", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 146, 76,
                               IDC_LIST_WEBCAM_CODECS},
                              {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 46, 89, 50, 14, IDOK},
                              {"Button", "Cancel", WS_TABSTOP, 103, 89, 50, 14, IDCANCEL}});
}

BOOL CDialogWebCamCompression::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Video Compression");
    auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_WEBCAM_CODECS));
    if (!pList)
        return TRUE;
    int iSelected = m_arrNames.GetSize() > 0 ? 0 : -1;
    for (int i = 0; i < m_arrNames.GetSize(); ++i)
    {
        pList->AddString(m_arrNames[i]);
        if (m_arrNames[i] == m_strCompression)
            iSelected = i;
    }
    pList->SetCurSel(iSelected);
    return TRUE;
}

void CDialogWebCamCompression::OnOK()
{
    const auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST_WEBCAM_CODECS));
    const int iSelected = pList ? pList->GetCurSel() : -1;
    const CString strChosen = GetTextAt(m_arrNames, iSelected);
    if (strChosen == "No compression")
    {
        const CCommonApp* pApp = GetCommonApp();
        const int iAnswer = pApp && pApp->IsAcquisitionWizard()
                                ? ShowWizardMessageBox(TEXT_HUGE, "Acquisition Wizard", MB_YESNO,
                                                       MB_ICONQUESTION, 0, 0, nullptr)
                                : ShowMessageBox(TEXT_HUGE, MB_YESNO | MB_ICONQUESTION);
        if (iAnswer != IDYES)
            return;
    }
    m_strCompression = strChosen;
    CZoltDialog::OnOK();
}
