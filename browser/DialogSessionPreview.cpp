#include "browser/DialogSessionPreview.h"

#include "files/ZoltSessionFile.h"
#include "foundation/PathHelpers.h"
#include "platform/kits/xImage.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/DialogCommentsSession.h"

BEGIN_MESSAGE_MAP(CDialogSessionPreview, CDialogResizing)
ON_COMMAND(IDOK, &CDialogSessionPreview::OnLoad)
ON_COMMAND(IDC_BUTTON_COMMENTS, &CDialogSessionPreview::OnComments)
END_MESSAGE_MAP()

CDialogSessionPreview::CDialogSessionPreview(const CString& strFileName, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_LOAD_SESSION, pParent), m_strFileName(strFileName)
{
    SetTemplateInDialogUnits(348, 230,
                             {{"Button", "", BS_OWNERDRAW, 41, 23, 272, 174, IDC_BUTTON_PREVIEW},
                              {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 209, 50, 14, IDOK},
                              {"Button", "Cancel", WS_TABSTOP, 108, 209, 50, 14, IDCANCEL},
                              {"Button", "Comments", WS_TABSTOP, 170, 209, 50, 14, IDC_BUTTON_COMMENTS},
                              {"Button", "Keep windows opened", BS_AUTOCHECKBOX | WS_TABSTOP, 236, 211, 100,
                               10, IDC_CHECK_SESSION_KEEP_WINDOWS_OPENED}});
}

CDialogSessionPreview::~CDialogSessionPreview()
{
    m_preview.m_hBitmap = nullptr;
}

void CDialogSessionPreview::SetFolder(const CString& strFolder)
{
    m_strFolder = strFolder;
    if (!m_strFolder.IsEmpty() && m_strFolder[m_strFolder.GetLength() - 1] != '/')
        m_strFolder += "/";
}

void CDialogSessionPreview::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_PREVIEW, m_preview);
}

BOOL CDialogSessionPreview::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    // The session's stored picture, drawn once into a bitmap the button shows.
    CZoltSessionFile session(m_strFolder + m_strFileName);
    if (session.ReadFromSessionFile(m_strFolder + m_strFileName) == 0)
    {
        std::unique_ptr<CxImage> pImage(session.CreatePreview());
        auto pPicture = std::make_unique<CSimpleDIB>();
        if (pImage && pImage->GetWidth() > 0 && pImage->GetHeight() > 0 &&
            pPicture->Create(static_cast<int>(pImage->GetWidth()), static_cast<int>(pImage->GetHeight()), 24))
        {
            pImage->Draw(pPicture->GetDC()->GetSafeHdc());
            m_pPicture = std::move(pPicture);
            m_preview.m_hBitmap = m_pPicture->GetBitmapHandle();
        }
    }
    m_preview.InitPreview();
    SetWindowText("Info : " + m_strFileName);
    return TRUE;
}

void CDialogSessionPreview::OnLoad()
{
    m_iKeepWindows = IsDlgButtonChecked(IDC_CHECK_SESSION_KEEP_WINDOWS_OPENED) == BST_CHECKED ? 1 : 0;
    if (CCommonApp* pApp = GetCommonApp())
        pApp->OpenSessionFile(m_strFolder + m_strFileName, m_iKeepWindows);
    EndDialog(IDOK);
}

void CDialogSessionPreview::OnComments()
{
    CZoltSessionFile session(m_strFolder + m_strFileName);
    m_strComments.Empty();
    if (session.ReadFromSessionFile(m_strFolder + m_strFileName) == 0)
        m_strComments = session.GetString(CZoltSessionFile::SECTION_GENERAL, CZoltSessionFile::KEY_COMMENTS);
    CDialogCommentsSession dialog(&m_strComments, false, this);
    dialog.DoModal();
}
