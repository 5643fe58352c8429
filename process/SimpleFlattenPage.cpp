#include "process/SimpleFlattenPage.h"

#include "data/ImageSTM.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFlattenSimple.h"
#include "resources/Resource.h"

CSimpleFlattenPage::CSimpleFlattenPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage)
    : CFlattenPage(IDD_PROPPAGE_FLATTEN_SIMPLE, "Simple Flatten", pSheet, pImage)
{
    BuildTemplate("Apply simple Flatten", true, {});
}

BOOL CSimpleFlattenPage::OnInitDialog()
{
    CFlattenPage::OnInitDialog();
    if (CWnd* pApply = GetDlgItem(IDC_BUTTON_APPLY_FLATTEN))
        pApply->ShowWindow(SW_HIDE);
    return TRUE;
}

CImageSTM* CSimpleFlattenPage::CreatePreviewResult(CImageSTM* pInput, CImageSTM**, bool)
{
    if (!m_pSheet)
        return nullptr;
    CGraph* pResult = nullptr;
    if (m_pSheet->RunOne(new CGraphProcessFlattenSimple(m_iSubtractType, m_iDirection), pInput, &pResult) !=
        GRAPH_PROCESS_RESULT_OK)
    {
        delete pResult;
        return nullptr;
    }
    return static_cast<CImageSTM*>(pResult);
}

CString CSimpleFlattenPage::GetHelpText() const
{
    return "- How the filter works:\n"
           "This filter works by fitting and subtracting a function to each scan line in the unprocessed "
           "image.\n"
           "Depending on the \"subtract\" type it can be a constant value (Offset), a straight line (Line) "
           "or a "
           "parabola.\n\n"
           "- How to use the filter:\n"
           "Select the type of subtraction to be applied. And click on the \"Apply Simple Flatten\" button.";
}
