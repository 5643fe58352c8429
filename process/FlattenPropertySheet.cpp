#include "process/FlattenPropertySheet.h"

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WinApp.h"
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

BEGIN_MESSAGE_MAP(CFlattenPropertySheet, CPropertySheetResizing)
ON_CONTROL(BN_CLICKED, CFlattenPropertySheet::ID_APPLY_NOW, &CFlattenPropertySheet::OnApplyNow)
ON_CONTROL(BN_CLICKED, IDHELP, &CFlattenPropertySheet::OnHelp)
END_MESSAGE_MAP()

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
    for (int nID : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)})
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

BOOL CFlattenPropertySheet::OnInitDialog()
{
    CWnd* pOK = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    if (m_applyAction && pOK && pCancel)
    {
        // OK and Cancel move left to make room: OK, Cancel, Apply, Help, as every standard sheet.
        const CRect ok = ButtonRect(IDOK);
        const CRect cancel = ButtonRect(IDCANCEL);
        const int iStep = cancel.left - ok.left;
        pOK->MoveWindow(ok.left - 2 * iStep, ok.top, ok.Width(), ok.Height());
        pCancel->MoveWindow(cancel.left - 2 * iStep, cancel.top, cancel.Width(), cancel.Height());
        const auto Make = [&](CButton& button, const char* pszText, int iLeft, UINT nID) {
            AddPushButton(button, pszText, CRect(iLeft, cancel.top, iLeft + cancel.Width(), cancel.bottom),
                          nID);
        };
        Make(m_buttonApply, "&Apply", cancel.left - iStep, ID_APPLY_NOW);
        Make(m_buttonHelp, "Help", cancel.left, IDHELP);
    }
    // The resizing layout anchors the buttons that exist by now.
    return CPropertySheetResizing::OnInitDialog();
}

void CFlattenPropertySheet::OnApplyNow()
{
    if (!m_applyAction || !CanClose())
        return;
    RecordChoice(dynamic_cast<CFlattenPage*>(GetActivePage()));
    m_applyAction();
}

void CFlattenPropertySheet::OnHelp()
{
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->SendMessage(WM_COMMAND, ID_HELP);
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
