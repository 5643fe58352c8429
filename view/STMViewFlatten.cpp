#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFit2nd.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
// The sheet with every page, on the images the interface lists: the result of each opened after OK.
void RunFlattenSheet(CSTMView* pView, const char* pszCaption, bool bOnlyThis)
{
    CImageSTM* pImage = pView->GetImage();
    if (!pImage)
        return;
    CFlattenPropertySheet sheet(pszCaption, pImage, true, true, true, true, true, pView);
    if (!sheet.SelectGraphs(bOnlyThis, pImage) || sheet.GetGraphs().IsEmpty())
        return;
    // The sheet for several images keeps its Apply and Help buttons; the one for a single image
    // has neither.
    if (!bOnlyThis)
        sheet.SetApplyAction([&sheet] { ApplyAndOpenReporting(sheet, "CSTMView::OnFilterMultipleFlatten"); });
    if (sheet.DoModal() == IDOK)
        ApplyAndOpenReporting(sheet, "CSTMView::OnFilterFlatten");
}
} // namespace

void CSTMView::OnFilterFlatten()
{
    RunFlattenSheet(this, "Flatten filter", true);
}

void CSTMView::OnFilterMultipleFlatten()
{
    RunFlattenSheet(this, "Multiple flatten filter", false);
}

void CSTMView::OnFilterFit2ndGlobal()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CGraphProcessFit2nd process;
    CGraph* pOutput = nullptr;
    if (process.Run(pImage, &pOutput, false) != GRAPH_PROCESS_RESULT_OK || !pOutput)
    {
        delete pOutput;
        ShowMessageBox("Cannot process the image. ", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pOutput->AddProcess("global fit 2nd");
    OpenImageInNewWindow(pOutput, "");
}
