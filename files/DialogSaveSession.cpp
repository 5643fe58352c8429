#include "files/DialogSaveSession.h"

#include "controls/NumericEdit.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/DialogCommentsSession.h"

BEGIN_MESSAGE_MAP(CDialogSaveSession, CZoltFileDialog)
ON_WM_HSCROLL()
ON_COMMAND(IDC_BUTTON_ADD_COMMENT, &CDialogSaveSession::OnAddComment)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogSaveSession::CDialogSaveSession()
    : CZoltFileDialog(FALSE, "zolt", "default.zolt",
                      OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      SESSION_FILTER, nullptr, 1),
      m_pQualityEdit(std::make_unique<CNumericEdit>(this))
{
    m_nIDTemplate = IDD_DIALOG_SAVE_SESSION;
    m_strTitle = "Zolt session files ";
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(376, 35,
                             {{"Button", "Add comment", WS_TABSTOP, 4, 10, 60, 14, IDC_BUTTON_ADD_COMMENT},
                              {"Static", "Preview quality: ", 0, 80, 2, 60, 10, IDC_STATIC},
                              {"Edit", "", WS_TABSTOP, 140, 0, 24, 13, IDC_EDIT_PREVIEW_QUALITY},
                              {"Static", "%", 0, 166, 2, 8, 10, IDC_STATIC},
                              {"Static", "0 %", 0, 80, 20, 14, 10, IDC_STATIC},
                              {TRACKBAR_CLASS, "", WS_TABSTOP, 96, 16, 160, 16, IDC_SLIDER_PREVIEW_QUALITY},
                              {"Static", "100 %", 0, 258, 20, 22, 10, IDC_STATIC}});
}

CDialogSaveSession::~CDialogSaveSession() = default;

BOOL CDialogSaveSession::OnInitDialog()
{
    CZoltFileDialog::OnInitDialog();
    m_sliderQuality.SetRange(0, 100, TRUE);
    m_sliderQuality.SetPos(INITIAL_PREVIEW_QUALITY);
    m_sliderQuality.SetTicFreq(10);
    m_pQualityEdit->SubclassEdit(IDC_EDIT_PREVIEW_QUALITY, this, false, 3, 0, false, m_sliderQuality.GetPos(),
                                 "Preview quality");
    return TRUE;
}

void CDialogSaveSession::DoDataExchange(CDataExchange* pDX)
{
    CZoltFileDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDER_PREVIEW_QUALITY, m_sliderQuality);
}

void CDialogSaveSession::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CZoltFileDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    m_pQualityEdit->SetValue(m_sliderQuality.GetPos());
}

void CDialogSaveSession::OnAddComment()
{
    CDialogCommentsSession dialog(&m_strComments, true, this);
    dialog.DoModal();
}

void CDialogSaveSession::OnDestroy()
{
    UpdateData(TRUE);
    m_lfPreviewQuality = m_sliderQuality.GetPos();
    CZoltFileDialog::OnDestroy();
}
