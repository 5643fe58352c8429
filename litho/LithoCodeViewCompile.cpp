#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/DateTime.h"
#include "foundation/MessageBoxes.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr const char* UNSAVED_MAIN_TEXT =
    "Main source code has changed. You must save it to disk before continuing.";
constexpr const char* SAVED_LINE = "\tThe code has been saved to disk.\n";
constexpr int IDLE_ACTION_WAIT_MS = 5;

struct ReportStyle_t
{
    int iKind;
    COLORREF crColor;
    bool bBold;
};

constexpr ReportStyle_t REPORT_STYLES[] = {
    {LITHO_REPORT_HEADING, RGB(0, 70, 255), true},          {2, RGB(0, 128, 0), false},
    {LITHO_REPORT_SUCCESS, RGB(0, 128, 0), false},          {LITHO_REPORT_ERRORS, RGB(252, 40, 40), false},
    {LITHO_REPORT_RUNTIME_ERRORS, RGB(252, 40, 40), false}, {LITHO_REPORT_WARNINGS, RGB(255, 153, 0), false},
};

// "\tFound %d error%s: \n" and its kin: the plural "s" only above 1.
CString CountHeading(const char* pszWhat, int iCount)
{
    CString text;
    text.Format("\tFound %d %s%s: \n", iCount, pszWhat, iCount > 1 ? "s" : "");
    return text;
}

CString MessageText(const CLithoCodeManager* pManager, const CLithoDrawingConfig* pConfig, bool bStart,
                    int iList, int iIndex)
{
    if (pConfig)
        return iList == 0   ? pConfig->GetErrorText(iIndex, bStart)
               : iList == 1 ? pConfig->GetWarningText(iIndex, bStart)
                            : pConfig->GetRuntimeMessage(iIndex, bStart);
    return iList == 0   ? pManager->GetErrorText(iIndex)
           : iList == 1 ? pManager->GetWarningText(iIndex)
                        : pManager->GetRuntimeMessage(iIndex);
}
} // namespace

BOOL CLithoCodeView::Compile(bool bReport, bool bForce)
{
    CLithoCodeDoc* pDoc = GetCodeDocument();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    if (!pDoc || !pManager)
        return FALSE;
    BOOL bResult = TRUE;
    bool bMainSaved = false;
    if (pDoc->IsModified())
    {
        if (!HasFile())
            ShowMessage(UNSAVED_MAIN_TEXT);
        bMainSaved = SaveSource() != FALSE;
        // Cancelled or failed: nothing is compiled and no report written.
        if (pDoc->IsModified())
            return FALSE;
    }
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    // Edited halves of the configuration are saved first: the configurations compile from their files.
    bool bStartSaved = false;
    bool bFinishSaved = false;
    CLithoConfigView* pStart = pFrame ? pFrame->GetStartConfigView() : nullptr;
    CLithoConfigView* pFinish = pFrame ? pFrame->GetFinishConfigView() : nullptr;
    if (pStart && pFinish && pStart->GetCodeDocument() && pFinish->GetCodeDocument() &&
        (pStart->GetCodeDocument()->IsModified() || pFinish->GetCodeDocument()->IsModified()))
    {
        const CLithoSettings* pSettings = GetLithoSettings();
        pStart->SaveConfigurationAs(pSettings ? pSettings->GetDrawingConfig() : CString(), &bStartSaved,
                                    &bFinishSaved, false);
    }
    const bool bNeedsCompile = NeedsCompile();
    if (CLithoDesignDoc* pDesign = pFrame ? pFrame->GetDesignDocument() : nullptr)
        pDesign->ClearSelection();
    if (bForce || bNeedsCompile)
    {
        CString text = GetSourceText();
        if (text.IsEmpty())
            return FALSE;
        if (text.Right(2) != "\r\n")
            text += "\r\n";
        CZoltWaitCursor wait;
        if (!pManager->Compile(text))
        {
            if (bReport)
                WriteCompileReport(true, bMainSaved, false, false, false);
            return FALSE;
        }
        MarkTextApplied();
        if (CLithoThread* pThread = GetLithoThread())
        {
            pThread->m_pNext = nullptr;
            pThread->SetPaused(true);
        }
        if (pManager->GetProgram())
            m_bNeedsCompile = false;
        else
            bResult = FALSE;
        if (CLithoDesignView* pDesignView = pFrame ? pFrame->GetDesignView() : nullptr)
            pDesignView->Invalidate(TRUE);
    }
    ClearHighlight();
    UpdateTitle();
    pManager->CompileDrawingConfigs();
    const CManipulationSettings* pManipulation = GetManipulationSettings();
    if (pManager->GetProgram() && pManipulation && pManipulation->m_bActive)
    {
        LithoPrepareRuntime(pManager->GetRuntimeRecord(), GetLithoThread());
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetActionAndWait(DO_NOTHING, IDLE_ACTION_WAIT_MS);
        if (CLithoThread* pThread = GetLithoThread())
            pThread->DownloadProgram();
    }
    if (bReport)
        WriteCompileReport(bForce || bNeedsCompile, bMainSaved, true, bStartSaved, bFinishSaved);
    return bResult;
}

void CLithoCodeView::AppendReportText(CString* pReport, const CString& strPiece, int* piPosition,
                                      std::vector<CRichEditFormat>* pFormats, int iKind)
{
    if (!pReport || !piPosition || !pFormats)
        return;
    COLORREF crColor = 0;
    bool bBold = false;
    for (const ReportStyle_t& style : REPORT_STYLES)
        if (style.iKind == iKind)
        {
            crColor = style.crColor;
            bBold = style.bBold;
        }
    *pReport += strPiece;
    pFormats->emplace_back(*piPosition, *piPosition + strPiece.GetLength() - 1, crColor, false, bBold);
    *piPosition += strPiece.GetLength();
}

BOOL CLithoCodeView::WriteCompileSection(const CLithoDrawingConfig* pConfig, bool bStart, CString* pReport,
                                         int* piPosition, std::vector<CRichEditFormat>* pFormats)
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    if (!pManager && !pConfig)
        return FALSE;
    const int nErrors = pConfig ? pConfig->GetErrorCount(bStart) : pManager->GetErrorCount();
    const int nWarnings = pConfig ? pConfig->GetWarningCount(bStart) : pManager->GetWarningCount();
    const int nRuntime =
        pConfig ? pConfig->GetRuntimeMessageCount(bStart) : pManager->GetRuntimeMessageCount();
    const auto List = [&](int iList, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            AppendReportText(pReport, "\t" + MessageText(pManager, pConfig, bStart, iList, i), piPosition,
                             pFormats, LITHO_REPORT_PLAIN);
    };
    if (nErrors == 0 && nWarnings == 0)
    {
        if (nRuntime == 0)
        {
            AppendReportText(pReport, "\tCompilation was done succesfully.\n", piPosition, pFormats,
                             LITHO_REPORT_SUCCESS);
            return TRUE;
        }
        AppendReportText(pReport, CountHeading("error", nRuntime), piPosition, pFormats,
                         LITHO_REPORT_RUNTIME_ERRORS);
        List(2, nRuntime);
        return FALSE;
    }
    if (nErrors > 0)
    {
        AppendReportText(pReport, CountHeading("error", nErrors), piPosition, pFormats, LITHO_REPORT_ERRORS);
        List(0, nErrors);
    }
    if (nWarnings > 0)
    {
        AppendReportText(pReport, CountHeading("warning", nWarnings), piPosition, pFormats,
                         LITHO_REPORT_WARNINGS);
        List(1, nWarnings);
    }
    return FALSE;
}

void CLithoCodeView::WriteCompileReport(bool bMainCompiled, bool bMainSaved, bool bConfigurations,
                                        bool bStartSaved, bool bFinishSaved)
{
    if (!m_pCompileBar || !m_pCompileBar->GetSafeHwnd())
        return;
    CString report;
    int iPosition = 0;
    std::vector<CRichEditFormat> formats;
    BOOL bSuccess = TRUE;
    const CDateTime now;
    CString time;
    time.Format("%02d:%02d:%02d\n", now.GetHour(), now.GetMinute(), now.GetSecond());
    AppendReportText(&report, time, &iPosition, &formats, LITHO_REPORT_PLAIN);
    if (bMainCompiled)
    {
        AppendReportText(&report, "\nMain code:\n", &iPosition, &formats, LITHO_REPORT_HEADING);
        if (bMainSaved)
            AppendReportText(&report, SAVED_LINE, &iPosition, &formats, LITHO_REPORT_PLAIN);
        bSuccess = WriteCompileSection(nullptr, true, &report, &iPosition, &formats);
    }
    if (bConfigurations)
    {
        const CLithoCodeManager* pManager = GetLithoCodeManager();
        const CLithoDrawingConfig* pConfig = pManager ? pManager->GetCurrentDrawingConfig() : nullptr;
        AppendReportText(&report, "\nStart drawing configuration:\n", &iPosition, &formats,
                         LITHO_REPORT_HEADING);
        if (bStartSaved)
            AppendReportText(&report, SAVED_LINE, &iPosition, &formats, LITHO_REPORT_PLAIN);
        const BOOL bStart = WriteCompileSection(pConfig, true, &report, &iPosition, &formats);
        AppendReportText(&report, "\nFinish drawing configuration:\n", &iPosition, &formats,
                         LITHO_REPORT_HEADING);
        if (bFinishSaved)
            AppendReportText(&report, SAVED_LINE, &iPosition, &formats, LITHO_REPORT_PLAIN);
        const BOOL bFinish = WriteCompileSection(pConfig, false, &report, &iPosition, &formats);
        bSuccess = bSuccess && bStart && bFinish;
    }
    m_pCompileBar->SetText(report);
    m_pCompileBar->ApplyFormats(&formats);
    m_pCompileBar->ScrollToStart();
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!bSuccess && pFrame && !pFrame->IsCompilationResultsVisible())
        pFrame->OnViewCompilationResults();
    m_pCompileBar->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
