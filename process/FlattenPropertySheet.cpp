#include "process/FlattenPropertySheet.h"

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "process/FlattenPlusPage.h"
#include "process/GraphProcess.h"
#include "process/PathsFlattenPage.h"
#include "process/SimpleFlattenPage.h"

CFlattenPropertySheet::CFlattenPropertySheet(const char* pszCaption, const CImageSTM* pImage, bool bSimple,
                                             bool bRegions, bool bPaths, bool bPlus, bool bPlusRegionControls,
                                             CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheetResizing(pszCaption, pParentWnd, iSelectPage)
{
    if (bSimple)
        AddPage((m_pSimple = std::make_unique<CSimpleFlattenPage>(this, pImage)).get());
    if (bRegions)
        AddPage((m_pRegions = std::make_unique<CRegionsFlattenPage>(this, pImage)).get());
    if (bPaths)
        AddPage((m_pPaths = std::make_unique<CPathsFlattenPage>(this, pImage)).get());
    if (bPlus)
        AddPage((m_pPlus = std::make_unique<CFlattenPlusPage>(this, pImage, bPlusRegionControls)).get());
}

CFlattenPropertySheet::~CFlattenPropertySheet()
{
    // A run still going ends before the pages it reports to.
    StopProcess();
}

void CFlattenPropertySheet::RecordChoice(CFlattenPage* pPage)
{
    if (!pPage || pPage != GetActivePage())
        return;
    m_iKind = pPage->GetKind();
    m_iSubtractType = pPage->GetSubtractType();
    m_iDirection = pPage->GetDirection();
    m_lfSubstrateFraction = m_iKind == CFlattenPage::KIND_PLUS
                                ? static_cast<CFlattenPlusPage*>(pPage)->GetSubstratePercent() / 100.0
                                : 0.0;
}

void CFlattenPropertySheet::EnableButtons(bool bEnable)
{
    if (bEnable)
        UnblockAllPages();
    else
        BlockInactivePages();
    for (int nID : {IDOK, IDCANCEL})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bEnable ? TRUE : FALSE);
}

void CFlattenPropertySheet::StartFlattenPlus(CGraphProcess* pProcess, CImageSTM* pInput)
{
    EnableButtons(false);
    if (!StartProcess(pProcess, pInput, this))
        EnableButtons(true);
}

void CFlattenPropertySheet::OnProcessFinished(CGraph** ppOutputs, int nOutputs)
{
    CImageSTM* pResult = nOutputs > 0 && ppOutputs[0] && ppOutputs[0]->IsImageSTM()
                             ? static_cast<CImageSTM*>(ppOutputs[0])
                             : nullptr;
    CImageSTM* pMask = nOutputs > 1 && ppOutputs[1] && ppOutputs[1]->IsImageSTM()
                           ? static_cast<CImageSTM*>(ppOutputs[1])
                           : nullptr;
    // Outputs of another kind are not shown, and so not kept.
    for (int i = 0; i < nOutputs; ++i)
        if (ppOutputs[i] && ppOutputs[i] != pResult && ppOutputs[i] != pMask)
            delete ppOutputs[i];
    auto* pPage = dynamic_cast<CFlattenPage*>(GetActivePage());
    if (pPage)
        pPage->ShowResult(pResult, pMask);
    else
    {
        delete pResult;
        delete pMask;
    }
    EnableButtons(true);
    if (pPage)
        pPage->OnProcessingChanged(false);
}

bool CFlattenPropertySheet::CanClose()
{
    if (!IsProcessing())
        return true;
    ShowMessage(CANNOT_CLOSE);
    return false;
}

void CFlattenPropertySheet::OnOK()
{
    if (CanClose())
        CPropertySheetResizing::OnOK();
}

void CFlattenPropertySheet::OnCancel()
{
    if (CanClose())
        CPropertySheetResizing::OnCancel();
}
