#include <algorithm>
#include <cstring>

#include "data/Curve.h"
#include "files/DialogSaveCurve.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringHelpers.h"
#include "litho/expression/DialogPolynomial.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/Printing.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/win/GlobalMemory.h"
#include "view/CurveView.h"
#include "view/ImageViewOutput.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* METAFILE_DESCRIPTION = "ZOLT";
constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
constexpr const char* PICTURE_FILTERS = "|BitmapFiles (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg||";
constexpr const char* DEFAULT_EXTENSION = "cur";
constexpr int DEFAULT_JPEG_QUALITY = 90;
constexpr const char* MESSAGE_CANNOT_SAVE = "Cannot save ";
constexpr const char* CAPTION_FACE = "Times New Roman";

// The native files of a kind of curve in a display state, in the order they are looked for.
struct SaveKind_t
{
    bool (CGraph::*pIsKind)() const;
    const char* pszState;
    const char* pszName;
    const char* pszExtension;
    // Where the filter text has no blank before the parenthesis.
    bool bTight;
};
constexpr SaveKind_t SAVE_KINDS[] = {
    {&CGraph::IsCurveFZ, nullptr, "FZ curve", "fz.cur", false},
    {&CGraph::IsGenericCurve, nullptr, "Generic curve", "cur", false},
    {&CGraph::IsCurveHistogram, nullptr, "Histogram", "dst.cur", true},
    {&CGraph::IsCurveIV, CCurve::STATE_NORMAL, "IV curve", "iv.cur", false},
    {&CGraph::IsCurveIV, CCurve::STATE_DERIVATE, "IV derivate curve", "div.cur", false},
    {&CGraph::IsCurveIV, CCurve::STATE_DERIVATE_NORMALIZE, "IV normalized derivate curve", "din.cur", false},
    {&CGraph::IsCurveIZ, CCurve::STATE_NORMAL, "IZ curve", "iz.cur", false},
    {&CGraph::IsCurveIZ, CCurve::STATE_LOGARIZE, "IZ logarithm curve", "liz.cur", false},
    {&CGraph::IsCurveProfile, nullptr, "Profile", "prf.cur", true},
    {&CGraph::IsCurveZV, CCurve::STATE_NORMAL, "ZV curve", "zv.cur", false},
    {&CGraph::IsCurveZV, CCurve::STATE_DERIVATE, "ZV derivate curve", "dzv.cur", false},
};

// Null for a kind in a display state that has no native file.
const SaveKind_t* FindSaveKind(const CCurve* pCurve)
{
    for (const SaveKind_t& kind : SAVE_KINDS)
        if ((pCurve->*kind.pIsKind)() && (!kind.pszState || pCurve->GetStateName() == kind.pszState))
            return &kind;
    return nullptr;
}
} // namespace

CString CCurveView::GetSaveAsFilter(const CCurve* pCurve, CString* pExtension)
{
    const SaveKind_t* pKind = pCurve ? FindSaveKind(pCurve) : nullptr;
    CString strFilter;
    CString strExtension;
    if (pKind)
    {
        strExtension = pKind->pszExtension;
        const CString strName = CString(pKind->pszName) + " source files";
        const CString strPattern = "(*." + strExtension + ")|*." + strExtension;
        strFilter = strName + " " + strPattern + "|" + strName + " without viewing settings" +
                    (pKind->bTight ? "" : " ") + strPattern;
    }
    if (pExtension)
        *pExtension = strExtension;
    return strFilter + PICTURE_FILTERS;
}

CString CCurveView::GetProposedFileName(const CCurve* pCurve)
{
    CString strExtension;
    GetSaveAsFilter(pCurve, &strExtension);
    // The title whole but for its process suffix: separators and colons in it become part of the name.
    CString strName = pCurve ? pCurve->GetTitle() : CString();
    if (const int iSuffix = strName.Find(" : "); iSuffix >= 0)
        strName = strName.Left(iSuffix);
    strName = MakeValidFileName(strName);
    if (!strExtension.IsEmpty() && !EndsWith(strName, "." + strExtension))
        strName += "." + strExtension;
    return strName;
}

void CCurveView::OnFunctionGenerator()
{
    CDialogPolynomial dialog(GetCurve(), this);
    dialog.DoModal();
}

void CCurveView::OnFileSaveAs()
{
    auto* pDoc = dynamic_cast<CSTMDoc*>(GetDocument());
    CCurve* pCurve = GetCurve();
    if (!pDoc || !pCurve)
        return;
    CString strExtension;
    const CString strFilter = GetSaveAsFilter(pCurve, &strExtension);
    CRect client;
    GetClientRect(&client);
    const double lfRatio = client.Width() > 0 ? static_cast<double>(client.Height()) / client.Width() : 1.0;
    CDialogSaveCurve dialog(DEFAULT_EXTENSION, GetProposedFileName(pCurve), strFilter, client.Width(),
                            client.Height(), lfRatio, DEFAULT_JPEG_QUALITY, strExtension);
    dialog.EnterSaveAsFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const CString strPath = dialog.GetPathName();
    if (strPath.IsEmpty())
        return;
    dialog.RememberSaveAsFolder();
    // Without native files of its own the curve's first two types are the pictures.
    int iFilter = dialog.GetFilterIndex();
    if (strExtension.IsEmpty())
        iFilter += 2;
    BOOL bSaved = FALSE;
    if (iFilter == 1 || iFilter == 2)
    {
        pCurve->SetSaveViewSettings(iFilter == 1);
        // Through a temporary file: a failed write keeps the old file, and the writer said why.
        bSaved = pDoc->SaveToFile(strPath);
        if (!bSaved)
            ShowMessage(MESSAGE_CANNOT_SAVE + strPath);
    }
    else if (iFilter == 3 || iFilter == 4)
        bSaved = pCurve->SaveAsPicture(strPath, dialog.GetWidth(), dialog.GetHeight(), iFilter == 4,
                                       std::clamp(dialog.GetQuality(), 0, 100));
    if (!bSaved)
        return;
    pDoc->SetModifiedFlag(FALSE);
    pDoc->SetGraphNameFromPath(strPath);
    for (CCurve* pCopy : {m_pResetCurve, m_pBaseCurve})
        if (pCopy)
        {
            pCopy->SetTitle(pCurve->GetTitle());
            pCopy->SetSourceName(pCurve->GetSourceName());
        }
}

HENHMETAFILE CCurveView::RecordView()
{
    CMetaFileDC recording;
    if (!recording.CreateEnhanced(nullptr, nullptr, nullptr, METAFILE_DESCRIPTION))
        return nullptr;
    m_bDrawTextsIntoDC = true;
    OnDraw(&recording);
    m_bDrawTextsIntoDC = false;
    return recording.CloseEnhanced();
}

void CCurveView::CopyCurve(bool bWithText)
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    HGLOBAL hText = nullptr;
    if (bWithText)
    {
        const CString strText = pCurve->CopyAsText();
        hText = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<size_t>(strText.GetLength()) + 1);
        if (void* pText = hText ? GlobalLock(hText) : nullptr)
        {
            std::memcpy(pText, strText.GetString(), static_cast<size_t>(strText.GetLength()));
            GlobalUnlock(hText);
        }
    }
    HENHMETAFILE hRecording = RecordView();
    if (!OpenClipboard(m_hWnd))
    {
        if (hText)
            GlobalFree(hText);
        if (hRecording)
            DeleteEnhMetaFile(hRecording);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    CGraph::CopyToClipboard(pCurve, false);
    if (hRecording && !SetClipboardData(CF_ENHMETAFILE, hRecording))
        DeleteEnhMetaFile(hRecording);
    if (hText && !SetClipboardData(CF_TEXT, hText))
        GlobalFree(hText);
    CloseClipboard();
}

void CCurveView::OnCopyToClipboard()
{
    CopyCurve(true);
}

void CCurveView::OnCopyCurveOnImage()
{
    CopyCurve(false);
}

CurvePrintLayout_t CCurveView::ComputePrintLayout(SIZE screen, SIZE client, const RECT& page)
{
    CurvePrintLayout_t layout{};
    const LONG pw = page.right - page.left;
    const LONG ph = page.bottom - page.top;
    if (screen.cx <= 0 || screen.cy <= 0 || client.cx <= 0 || client.cy <= 0 || pw <= 0 || ph <= 0)
        return layout;
    // 64 bits: a printer's page times a screen's size overflows 32.
    long long d = static_cast<long long>(client.cx) * pw / screen.cx;
    long long e = static_cast<long long>(ph) * client.cy / screen.cy;
    if (static_cast<long long>(client.cx) * e / client.cy < d)
        d = static_cast<long long>(client.cx) * e / client.cy;
    else
        e = static_cast<long long>(client.cy) * d / client.cx;
    const LONG left = page.left + static_cast<LONG>((pw - d) / 2);
    layout.rectPicture = {left, page.top, left + static_cast<LONG>(d), page.top + static_cast<LONG>(e)};
    layout.iCaptionHeight = static_cast<int>(std::min(2.4 * ph / 100, 2.4 * pw / 100));
    layout.rectCaption = {
        page.left + static_cast<LONG>(0.04 * pw), page.top + static_cast<LONG>(e + 0.1 * ph),
        page.right - static_cast<LONG>(0.04 * pw), page.bottom - static_cast<LONG>(0.05 * ph)};
    return layout;
}

void CCurveView::PrintPage(CDC* pDC, const RECT& page, bool bCaption)
{
    CCurve* pCurve = GetCurve();
    if (!pDC || !pCurve || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const CurvePrintLayout_t layout = ComputePrintLayout(screen, SIZE{client.Width(), client.Height()}, page);
    if (layout.rectPicture.right <= layout.rectPicture.left ||
        layout.rectPicture.bottom <= layout.rectPicture.top)
    {
        LogMessage("[CCurveView::PrintPage] Nothing to draw: screen %dx%d, window %dx%d, page %dx%d",
                   screen.cx, screen.cy, client.Width(), client.Height(),
                   static_cast<int>(page.right - page.left), static_cast<int>(page.bottom - page.top));
        return;
    }
    if (bCaption)
    {
        LOGFONT font{};
        font.lfHeight = layout.iCaptionHeight;
        std::strncpy(font.lfFaceName, CAPTION_FACE, sizeof(font.lfFaceName) - 1);
        CFont caption;
        CFont* pOld = caption.CreateFontIndirect(&font) ? pDC->SelectObject(&caption) : nullptr;
        CRect rectCaption(layout.rectCaption);
        pDC->DrawText(GetPrintableDescription(), &rectCaption, DT_LEFT);
        if (pOld)
            pDC->SelectObject(pOld);
    }
    if (!pDC->IsPrinting())
    {
        DrawView(pDC, pCurve, &layout.rectPicture, true);
        return;
    }
    CMetaFileDC recording;
    if (!recording.CreateEnhanced(nullptr, nullptr, nullptr, METAFILE_DESCRIPTION))
        return;
    const CRect rectClient(0, 0, client.Width(), client.Height());
    DrawView(&recording, pCurve, &rectClient, true);
    if (HENHMETAFILE hRecording = recording.CloseEnhanced())
    {
        PlayEnhMetaFile(pDC->GetSafeHdc(), hRecording, &layout.rectPicture);
        DeleteEnhMetaFile(hRecording);
    }
}

CString CCurveView::GetPrintableDescription() const
{
    const CCurve* pCurve = GetCurve();
    return pCurve ? pCurve->GetTitle() + "\n" + pCurve->GetInfoText() : CString();
}

void CCurveView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    const int iHorzRes = pDC->GetDeviceCaps(HORZRES);
    const int iVertRes = pDC->GetDeviceCaps(VERTRES);
    const int iHorzSize = pDC->GetDeviceCaps(HORZSIZE);
    const int iVertSize = pDC->GetDeviceCaps(VERTSIZE);
    if (iHorzSize <= 0 || iVertSize <= 0)
    {
        LogMessage("[CCurveView::OnPrint] The device has no size: %d x %d mm", iHorzSize, iVertSize);
        return;
    }
    const RECT draw = pInfo->m_rectDraw;
    const RECT page = {
        draw.left +
            static_cast<LONG>(static_cast<long long>(iHorzRes) * m_rectMargins.left / (iHorzSize * 100LL)),
        draw.top +
            static_cast<LONG>(static_cast<long long>(iVertRes) * m_rectMargins.top / (iVertSize * 100LL)),
        draw.right -
            static_cast<LONG>(static_cast<long long>(iHorzRes) * m_rectMargins.right / (iHorzSize * 100LL)),
        draw.bottom -
            static_cast<LONG>(static_cast<long long>(iVertRes) * m_rectMargins.bottom / (iVertSize * 100LL))};
    // The page's shape says its orientation: the caption goes on upright pages only.
    PrintPage(pDC, page, iHorzSize <= iVertSize);
    Invalidate(FALSE);
}

void CCurveView::OnFilePrintCommand()
{
    OnFilePrint();
}

void CCurveView::OnFilePrintPreviewCommand()
{
    OnFilePrintPreview();
}

void CCurveView::OnFilePageSetup()
{
    EditPageMargins(m_hWnd, m_rectMargins);
}
