#include "files/DialogSaveFile.h"

#include "controls/NumericEdit.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

BEGIN_MESSAGE_MAP(CDialogSaveFile, CZoltFileDialog)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogSaveFile::OnNumericChangedMessage)
ON_WM_HSCROLL()
ON_COMMAND(IDC_CHECK_KEEP_PROPORTION, &CDialogSaveFile::OnKeepProportion)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogSaveFile::CDialogSaveFile(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth,
                                 int iHeight, double lfRatio, int iQuality, bool bKeepProportion,
                                 bool bManageExtension, const CString& strNativeExtension)
    : CZoltFileDialog(FALSE, lpszDefExt, lpszFileName,
                      OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, lpszFilter,
                      nullptr, 1),
      CSaveFileExtraOptions(this, iWidth, iHeight, lfRatio, iQuality, bKeepProportion, bManageExtension,
                            strNativeExtension)
{
    m_nIDTemplate = IDD_DIALOG_SAVE_FILE;
    m_strTitle = "Save as";
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(TEMPLATE_WIDTH, TEMPLATE_HEIGHT, GetTemplateItems());
}

void CDialogSaveFile::EnterSaveAsFolder()
{
    if (const CCommonApp* pApp = GetCommonApp())
        m_strInitialDir = pApp->GetSaveAsPath();
}

void CDialogSaveFile::RememberSaveAsFolder()
{
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SetSaveAsPath(GetFolderOfPath(GetPathName()));
}

BOOL CDialogSaveFile::OnInitDialog()
{
    CZoltFileDialog::OnInitDialog();
    SetHost(GetParent());
    InitControls();
    CheckDlgButton(IDC_CHECK_KEEP_PROPORTION, GetKeepProportion() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDialogSaveFile::DoDataExchange(CDataExchange* pDX)
{
    CZoltFileDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDER_QUALITY, m_sliderQuality);
}

void CDialogSaveFile::OnInitDone()
{
    // The first type is shown as chosen, so its options show before any change.
    ShowOptionsForType(GetFilterIndex());
}

void CDialogSaveFile::OnTypeChange()
{
    ChangeExtension(GetFilterIndex());
    ShowOptionsForType(GetFilterIndex());
}

void CDialogSaveFile::OnFileNameChange()
{
    StripDefaultExtension();
}

void CDialogSaveFile::ShowOptionsForType(int)
{
    ShowOptions(false, false, false);
}

LRESULT CDialogSaveFile::OnNumericChangedMessage(WPARAM, LPARAM lParam)
{
    OnNumericChanged(reinterpret_cast<CNumericEdit*>(lParam));
    return 0;
}

void CDialogSaveFile::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CZoltFileDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    OnQualityScroll();
}

void CDialogSaveFile::OnKeepProportion()
{
    ToggleKeepProportion();
}

void CDialogSaveFile::OnDestroy()
{
    UpdateData(TRUE);
    StoreValues();
    CZoltFileDialog::OnDestroy();
}
