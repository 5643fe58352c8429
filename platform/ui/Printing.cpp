#include "platform/ui/Printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

#include "platform/ui/DC.h"
#include "platform/ui/DCState.h"
#include "platform/ui/View.h"
#include "platform/win/CodePage.h"

namespace
{
// The job under way (GUI thread): DoPreparePrinting fills in its printer.
struct PrintJob_t
{
    bool bPreview = false;
    bool bPathChosen = false;
    std::unique_ptr<QPrinter> pPrinter;
};
PrintJob_t* s_pJob = nullptr;
PrintDialogTestHook s_printHook;
PageSetupTestHook s_pageSetupHook;

// Every page of the job into the printer.
void RenderPages(CView* pView, CPrintInfo* pInfo, QPrinter* pPrinter)
{
    CDC dc;
    if (!dc.AttachPaintDevice(pPrinter, pPrinter->resolution()))
        return;
    // The painter starts now, so that even an empty job writes its page.
    if (HDC__* pState = LookUpDC(dc.GetSafeHdc()))
        pState->Painter();
    pInfo->m_rectDraw = CRect(0, 0, pPrinter->width(), pPrinter->height());
    pView->OnBeginPrinting(&dc, pInfo);
    for (UINT nPage = pInfo->m_nMinPage; nPage <= pInfo->m_nMaxPage; ++nPage)
    {
        if (nPage != pInfo->m_nMinPage)
            pPrinter->newPage();
        pInfo->m_nCurPage = nPage;
        pView->OnPrepareDC(&dc, pInfo);
        pView->OnPrint(&dc, pInfo);
    }
    pView->OnEndPrinting(&dc, pInfo);
    if (pInfo->m_bPreview)
        pView->OnEndPrintPreview(&dc, pInfo);
    dc.DeleteDC();
}
} // namespace

void SetPrintDialogTestHook(PrintDialogTestHook hook)
{
    s_printHook = std::move(hook);
}

void SetPageSetupTestHook(PageSetupTestHook hook)
{
    s_pageSetupHook = std::move(hook);
}

BOOL PageSetupDlg(PAGESETUPDLG* pSetup)
{
    if (!pSetup)
        return FALSE;
    if (s_pageSetupHook)
        return s_pageSetupHook(pSetup);
    QPrinter printer(QPrinter::HighResolution);
    const RECT& margins = pSetup->rtMargin;
    printer.setPageMargins(
        QMarginsF(margins.left / 100.0, margins.top / 100.0, margins.right / 100.0, margins.bottom / 100.0),
        QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    pSetup->rtMargin = {
        static_cast<LONG>(chosen.left() * 100.0 + 0.5), static_cast<LONG>(chosen.top() * 100.0 + 0.5),
        static_cast<LONG>(chosen.right() * 100.0 + 0.5), static_cast<LONG>(chosen.bottom() * 100.0 + 0.5)};
    return TRUE;
}

BOOL AskPrintDialog(CPrintInfo* pInfo)
{
    if (!s_pJob || !pInfo)
        return FALSE;
    QPrinter* pPrinter = s_pJob->pPrinter.get();
    if (s_printHook)
    {
        const CString path = s_printHook(s_pJob->bPreview);
        if (path.IsEmpty())
            return FALSE;
        pPrinter->setOutputFormat(QPrinter::PdfFormat);
        pPrinter->setOutputFileName(QString::fromStdString(AnsiToUtf8(path)));
        s_pJob->bPathChosen = true;
        return TRUE;
    }
    if (s_pJob->bPreview)
        return TRUE;
    QPrintDialog dialog(pPrinter);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted ? TRUE : FALSE;
}

BOOL RunPrintJob(CView* pView, bool bPreview)
{
    if (!pView || s_pJob)
        return FALSE;
    PrintJob_t job;
    job.bPreview = bPreview;
    job.pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job.pPrinter->setOutputFormat(QPrinter::PdfFormat);
    job.pPrinter->setPageSize(QPageSize(QPageSize::A4));
    job.pPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    job.pPrinter->setDocName(QStringLiteral("Zolt"));
    s_pJob = &job;
    CPrintInfo info;
    info.m_bPreview = bPreview ? TRUE : FALSE;
    if (!pView->OnPreparePrinting(&info))
    {
        s_pJob = nullptr;
        return FALSE;
    }
    if (bPreview && !job.bPathChosen)
    {
        QPrintPreviewDialog dialog(job.pPrinter.get());
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [pView, &info](QPrinter* pPrinter) { RenderPages(pView, &info, pPrinter); });
        dialog.exec();
    }
    else
        RenderPages(pView, &info, job.pPrinter.get());
    s_pJob = nullptr;
    return TRUE;
}
