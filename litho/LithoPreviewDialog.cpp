#include "litho/LithoPreviewDialog.h"

#include <memory>
#include <vector>

#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "litho/LithoCodeView.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoTextCompile.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
constexpr const char* NOT_IN_LITHOGRAPHY = "Zolt must be in Lithography to open a lithography pattern";

// "Height amplitude: %.1lf " and the unit of the length brought to its fitting prefix, then ".".
CString AmplitudeText(const char* pszWhat, double lfNanometers)
{
    const CMeasure normalized = CMeasure(lfNanometers, "nm").GetNormalized();
    CString text;
    text.Format("%s amplitude: %.1lf %s.", pszWhat, normalized.GetValue(normalized.GetUnit()),
                normalized.GetUnit().GetString());
    return text;
}
} // namespace

CLithoPreviewDialog::CLithoPreviewDialog(CLithoInstBlock* pPattern, const CString& strSource,
                                         const CString& strName, CWnd* pParent, bool bOpenAsDocument,
                                         const CString& strFolder)
    : CDialogResizing(IDD_LITHO_PREVIEW_DIALOG, pParent), m_pPattern(pPattern), m_strSource(strSource),
      m_strName(strName), m_bOpenAsDocument(bOpenAsDocument), m_strFolder(strFolder)
{
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 7, 7, 150, 150, IDC_LITHO_PREVIEW_DIALOG_IMAGE},
        {"Static", "Litho Code:", 0, 165, 7, 100, 10, IDC_STATIC},
        {"Edit", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, 165, 19, 160, 138,
         IDC_LITHO_PREVIEW_CODE},
        {"Static", "", 0, 7, 162, 150, 10, IDC_LITHO_PREVIEW_HEIGHT},
        {"Static", "", 0, 7, 174, 150, 10, IDC_LITHO_PREVIEW_WIDTH},
        {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 215, 170, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 275, 170, 50, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(332, 191, arrItems);
}

CLithoPreviewDialog::~CLithoPreviewDialog()
{
    m_preview.SetGraph(nullptr);
}

void CLithoPreviewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LITHO_PREVIEW_DIALOG_IMAGE, m_preview);
    DDX_Text(pDX, IDC_LITHO_PREVIEW_HEIGHT, m_strHeight);
    DDX_Text(pDX, IDC_LITHO_PREVIEW_WIDTH, m_strWidth);
}

BOOL CLithoPreviewDialog::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    if (!m_pPattern)
        return TRUE;
    m_preview.SetGraph(m_pPattern);
    m_preview.InitPreview();
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    CString source = m_strSource;
    source.Replace("\r\n", "\n");
    source.Replace("\n", "\r\n");
    SetDlgItemText(IDC_LITHO_PREVIEW_CODE, source);
    const CRealPoint extent = m_pPattern->GetExtent();
    m_strHeight = AmplitudeText("Height", 2.0 * extent.y);
    m_strWidth = AmplitudeText("Width", 2.0 * extent.x);
    SetWindowText("Info: " + m_strName);
    UpdateData(FALSE);
    return TRUE;
}

void CLithoPreviewDialog::OnOK()
{
    const CCommonApp* pApp = GetCommonApp();
    if (!pApp || !pApp->IsLithographyMode())
    {
        ShowMessageBox(NOT_IN_LITHOGRAPHY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_bOpenAsDocument)
    {
        if (CGraphDocumentOpener* pOpener = GetGraphDocumentOpener())
            pOpener->OpenDocumentFile(m_strName, GRAPH_FILE_TYPE_NONE);
    }
    else
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        if (CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr)
            pCode->SetLoadedText(m_strName, m_strSource, m_strFolder);
    }
    EndDialog(IDOK);
}

INT_PTR PreviewLithographyPattern(const CString& strPath, CWnd* pParent)
{
    CString text;
    if (!ReadFileToString(strPath, &text))
    {
        CString message;
        message.Format("Error. Could not open %s", strPath.GetString());
        ShowMessage(message);
        return IDCANCEL;
    }
    // Compiled beside the face's program, whose variables stay in its table as they were.
    const std::unique_ptr<CGraph> pCompiled(CompileLithographyText(text));
    CLithoPreviewDialog dialog(dynamic_cast<CLithoInstBlock*>(pCompiled.get()), text, strPath, pParent, false,
                               GetFolderOfPath(strPath));
    return dialog.DoModal();
}
