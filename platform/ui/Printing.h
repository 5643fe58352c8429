#pragma once

#include <functional>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CView;

// A print job as the views see it: one document printed page by page into a printer DC. The
// printer is a PDF file chosen in the print dialog (the desktop's printers are offered beside it
// where it has some); the preview shows the same pages. A printer DC's device caps are those of
// the page layout: HORZRES x VERTRES pixels on HORZSIZE x VERTSIZE millimetres of printable area
// (an A4 page whose printable area is the whole sheet; the views keep their own margins).
struct CPrintInfo
{
    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    // The printable area of the page in device pixels.
    CRect m_rectDraw;
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
};

// The margins of the page setup, in hundredths of a millimetre, and the flags that the dialog
// takes (PSD_MARGINS, PSD_INHUNDREDTHSOFMILLIMETERS and the page-paint hook are the ones used).
// The device handles stand for the printer chosen; null until one is.
struct PAGESETUPDLG
{
    DWORD lStructSize;
    HWND hwndOwner;
    HANDLE hDevMode;
    HANDLE hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
    void* lpfnPagePaintHook;
};
inline constexpr DWORD PSD_MARGINS = 0x00000002;
inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
inline constexpr DWORD PSD_ENABLEPAGEPAINTHOOK = 0x00040000;

// Opens the page setup with the margins; TRUE on OK with the new margins, FALSE on cancel with
// everything unchanged.
BOOL PageSetupDlg(PAGESETUPDLG* pSetup);

// For tests: answers the print dialog (the path of the PDF to write, empty to cancel) and the page
// setup (FALSE to cancel, else the margins it leaves in the structure) in place of a person. Empty
// hooks show the real dialogs again.
using PrintDialogTestHook = std::function<CString(bool bPreview)>;
using PageSetupTestHook = std::function<BOOL(PAGESETUPDLG* pSetup)>;
void SetPrintDialogTestHook(PrintDialogTestHook hook);
void SetPageSetupTestHook(PageSetupTestHook hook);

// For CView::DoPreparePrinting: the print dialog of the job under way (the test hook's answer when
// one is set); FALSE on cancel or without a job.
BOOL AskPrintDialog(CPrintInfo* pInfo);

// Runs the view's print job: OnPreparePrinting (which asks the dialog through DoPreparePrinting),
// OnBeginPrinting, for every page OnPrepareDC and OnPrint, OnEndPrinting, and for the preview
// OnEndPrintPreview. FALSE when the job was cancelled or could not print.
BOOL RunPrintJob(CView* pView, bool bPreview);
