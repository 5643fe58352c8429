#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/DialogSaveImage.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/SimpleDIB.h"
#include "platform/kits/xImage.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/Printing.h"
#include "platform/win/Rect.h"
#include "shell/ZoltWaitCursor.h"
#include "view/ButtonLUTDraw.h"
#include "view/Dialog2dFFTFilter.h"
#include "view/ImageViewOutput.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
// The printing font: 12 points.
constexpr int SAVE_AS_JPEG_QUALITY = 90;
constexpr int PRINT_FONT_TENTHS_OF_POINT = 120;
constexpr const char* PRINT_FONT_FACE = "Times New Roman";

CFont* s_pPrintFont = nullptr;

HGLOBAL TextBlock(const CString& text)
{
    HGLOBAL hMemory =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<std::size_t>(text.GetLength()) + 1);
    char* pBytes = static_cast<char*>(GlobalLock(hMemory));
    if (!pBytes)
    {
        if (hMemory)
            GlobalFree(hMemory);
        return nullptr;
    }
    std::memcpy(pBytes, text.GetString(), static_cast<std::size_t>(text.GetLength()));
    GlobalUnlock(hMemory);
    return hMemory;
}
} // namespace

void CSTMView::OnFilter2dFFT()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CDialog2dFFTFilter dialog(this);
    if (dialog.SetImage(pImage))
        dialog.DoModal();
}

SIZE CSTMView::GetCopySize() const
{
    const CImageSTM* pImage = GetImage();
    if (GetViewType() == 0 && pImage && pImage->m_sizeDrawn.cx > 0 && pImage->m_sizeDrawn.cy > 0)
        return pImage->m_sizeDrawn;
    CRect rcClient;
    GetClientRect(&rcClient);
    return {rcClient.Width(), rcClient.Height()};
}

HENHMETAFILE CSTMView::RecordView(const char* pszDescription)
{
    CMetaFileDC recording;
    if (!recording.CreateEnhanced(nullptr, nullptr, nullptr, pszDescription))
        return nullptr;
    OnDraw(&recording);
    return recording.CloseEnhanced();
}

BOOL CSTMView::CopyViewAsBitmap()
{
    CImageSTM* pImage = GetImage();
    const SIZE size = GetCopySize();
    CSimpleDIB bitmap;
    if (!pImage || size.cx <= 0 || size.cy <= 0 || !bitmap.Create(size.cx, size.cy, 24))
        return FALSE;
    DrawView(bitmap.GetDC(), CRect(0, 0, size.cx, size.cy));
    HGLOBAL hDib = BuildPackedDib(bitmap);
    bitmap.Release();
    if (!hDib)
        return FALSE;
    if (!OpenClipboard(m_hWnd))
    {
        GlobalFree(hDib);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return FALSE;
    }
    EmptyClipboard();
    m_bClipboardOwner = true;
    const bool bSaveViewSettings = pImage->GetSaveViewSettings();
    pImage->SetSaveViewSettings(true);
    CGraph::CopyToClipboard(pImage, false);
    pImage->SetSaveViewSettings(bSaveViewSettings);
    if (!SetClipboardData(CF_DIB, hDib))
        GlobalFree(hDib);
    return TRUE;
}

void CSTMView::CopyToClipboard(bool bEnhanced)
{
    HENHMETAFILE hRecording = RecordView(METAFILE_DESCRIPTION);
    if (!CopyViewAsBitmap())
    {
        DeleteEnhMetaFile(hRecording);
        return;
    }
    if (GetViewType() == 0 && hRecording)
    {
        if (bEnhanced)
        {
            if (SetClipboardData(CF_ENHMETAFILE, hRecording))
                hRecording = nullptr;
        }
        else if (HGLOBAL hPicture = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT)))
        {
            CClientDC dc(this);
            const SIZE size = GetCopySize();
            auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(hPicture));
            *pPicture = {MM_HIMETRIC, PixelsToHimetric(size.cx, dc.GetDeviceCaps(LOGPIXELSX)),
                         PixelsToHimetric(size.cy, dc.GetDeviceCaps(LOGPIXELSY)), hRecording};
            GlobalUnlock(hPicture);
            if (SetClipboardData(CF_METAFILEPICT, hPicture))
                hRecording = nullptr;
            else
                GlobalFree(hPicture);
        }
    }
    if (hRecording)
        DeleteEnhMetaFile(hRecording);
    CloseClipboard();
}

void CSTMView::OnEditCopy()
{
    CopyToClipboard(false);
}

void CSTMView::OnEditCopyEnhancedMetafile()
{
    CopyToClipboard(true);
}

void CSTMView::OnEditCopyWithScale()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int width = rcClient.Width();
    const int height = rcClient.Height();
    CButtonLUTDraw bar;
    bar.m_pPalette = std::make_unique<CSTMPalette>(pImage->GetPalette());
    // The scale's labels need the ruler's boxes.
    bar.m_bRuler = true;
    // Heights in the Z amplitude's unit (relative images start at 0), both labels in the prefix
    // that suits the larger.
    const double range = pImage->GetMaximum() - pImage->GetMinimum();
    const CMeasure amplitude = pImage->GetZAmplitude();
    const auto heightOf = [&](double value)
    {
        const double height = pImage->IsRelativeZ() ? value - pImage->GetMinimum() : value;
        return CMeasure(range != 0.0 ? height / range * amplitude.GetValue("") : 0.0, amplitude.GetUnit());
    };
    const CMeasure maximum = heightOf(pImage->GetMaximum());
    const CMeasure minimum = heightOf(pImage->GetMinimum());
    const CString unit = (maximum.Abs() < minimum.Abs() ? minimum : maximum).GetNormalized().GetUnit();
    const auto textOf = [&unit](const CMeasure& height)
    { return FormatNumber(height.GetValue(unit.GetString()), 3) + " " + unit; };
    const CString maxText = textOf(maximum);
    const CString minText = textOf(minimum);
    CMetaFileDC recording;
    if (!recording.CreateEnhanced(nullptr, nullptr, nullptr, METAFILE_WITH_SCALE_DESCRIPTION))
        return;
    const RECT barRect = ColorBarRect(width, height);
    // The recording's frame starts at its origin: everything moves down by the label's height.
    const int labelHeight = static_cast<int>((1.15 * height - height) / 2);
    recording.SetViewportOrg(0, labelHeight + 1);
    DrawView(&recording, CRect(0, 0, width, height));
    bar.DrawColorTable(&recording, minText, maxText, barRect.right - barRect.left, height, barRect.left, 0);
    HENHMETAFILE hRecording = recording.CloseEnhanced();
    if (!OpenClipboard(m_hWnd))
    {
        DeleteEnhMetaFile(hRecording);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    m_bClipboardOwner = true;
    if (!SetClipboardData(CF_ENHMETAFILE, hRecording))
        DeleteEnhMetaFile(hRecording);
    CloseClipboard();
}

void CSTMView::OnEditCopyDataMatrix()
{
    CImageSTM* pImage = GetImage();
    if (!pImage)
        return;
    CZoltWaitCursor wait;
    HGLOBAL hText = TextBlock(pImage->GetMatrixText());
    if (!hText)
        return;
    if (!OpenClipboard(m_hWnd))
    {
        GlobalFree(hText);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    m_bClipboardOwner = true;
    if (!SetClipboardData(CF_TEXT, hText))
        GlobalFree(hText);
    CloseClipboard();
}

BOOL CSTMView::SaveImageAs(CString path, int iFilter, int width, int height, int quality)
{
    CSTMDoc* pDoc = GetSTMDocument();
    CImageSTM* pImage = GetImage();
    const ESaveAsKind kind = GetSaveAsKind(iFilter);
    if (!pDoc || !pImage || path.IsEmpty() || kind == ESaveAsKind::Unknown)
        return FALSE;
    BOOL bSaved = FALSE;
    switch (kind)
    {
    case ESaveAsKind::NativeWithView:
        bSaved = pDoc->SaveToFileWithView(path, true);
        break;
    case ESaveAsKind::Native:
        bSaved = pDoc->SaveToFile(path);
        break;
    case ESaveAsKind::NativeWithViewSingle:
        bSaved = pDoc->SaveToFileWithView(path, false);
        break;
    case ESaveAsKind::Bitmap:
    case ESaveAsKind::Jpeg:
    {
        const bool bJpeg = kind == ESaveAsKind::Jpeg;
        path = AppendExtensionOnce(path, bJpeg ? ".jpg" : ".bmp");
        CSimpleDIB bitmap;
        std::unique_ptr<CxImage> pPicture;
        if (width > 0 && height > 0 && bitmap.Create(width, height, 24))
        {
            bitmap.GetDC()->FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
            // The mouse tools map the window's picture by the size drawn last: the export's own
            // size must not stay behind.
            const SIZE shown = pImage->m_sizeDrawn;
            DrawView(bitmap.GetDC(), CRect(0, 0, width, height));
            pImage->m_sizeDrawn = shown;
            pPicture = std::make_unique<CxImage>();
            if (!pPicture->CreateFromHBITMAP(bitmap.GetBitmapHandle()))
                pPicture.reset();
        }
        // SaveBitmap reports its own failure.
        return CImageSTM::SaveBitmap(pPicture.get(), path, bJpeg, quality);
    }
    case ESaveAsKind::AsciiMatrix:
    case ESaveAsKind::AsciiMatrixLabelled:
        bSaved = pImage->ExportAsciiMatrix(path, kind == ESaveAsKind::AsciiMatrixLabelled);
        break;
    case ESaveAsKind::AsciiXYZ:
        bSaved = pImage->ExportAsciiXYZ(path);
        break;
    default:
        break;
    }
    if (!bSaved)
    {
        ShowMessage(CImageSTM::MESSAGE_CANNOT_SAVE + path);
        return FALSE;
    }
    if (IsNativeSave(kind))
    {
        // The document is the file's from now on, and the file a recent one.
        pDoc->SetPathName(path, TRUE);
        pDoc->SetGraphNameFromPath(path);
        pDoc->SetModifiedFlag(FALSE);
    }
    return TRUE;
}

void CSTMView::OnFileSaveAs()
{
    CSTMDoc* pDoc = GetSTMDocument();
    CImageSTM* pImage = GetImage();
    if (!pDoc || !pImage)
        return;
    const SIZE size = GetCopySize();
    double ratio = 1.0;
    if (m_iViewType == 0 && pImage->GetColumns() > 0)
        ratio = static_cast<double>(pImage->GetRows()) / pImage->GetColumns();
    else if (m_iViewType != 0 && size.cx > 0)
        ratio = static_cast<double>(size.cy) / size.cx;
    // From the image's own title: the document's is cut short after its first characters.
    const CString name = GetProposedFileName(pImage->GetTitle());
    // The filter's own extension is added below: the dialog adds none.
    CDialogSaveImage dialog(nullptr, name, SAVE_AS_FILTER, size.cx, size.cy, ratio, SAVE_AS_JPEG_QUALITY,
                            m_iViewType);
    dialog.EnterSaveAsFolder();
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    if (path.IsEmpty())
        return;
    dialog.RememberSaveAsFolder();
    const int iFilter = dialog.GetFilterIndex();
    if (GetFileNameWithExtension(path).Find('.') < 0)
        path += "." + GetSaveAsDefaultExtension(iFilter);
    SaveImageAs(path, iFilter, dialog.GetWidth(), dialog.GetHeight(),
                std::clamp(dialog.GetQuality(), 0, 100));
}

void CSTMView::OnFilePrintCommand()
{
    m_bPrintPreview = false;
    OnFilePrint();
}

void CSTMView::OnFilePrintPreviewCommand()
{
    m_bPrintPreview = true;
    OnFilePrintPreview();
    m_bPrintPreview = false;
}

void CSTMView::OnFilePageSetup()
{
    EditPageMargins(m_hWnd, m_rectMargins);
}

void CSTMView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    delete s_pPrintFont;
    s_pPrintFont = new (std::nothrow) CFont;
    if (s_pPrintFont && !s_pPrintFont->CreatePointFont(PRINT_FONT_TENTHS_OF_POINT, PRINT_FONT_FACE, pDC))
    {
        delete s_pPrintFont;
        s_pPrintFont = nullptr;
    }
    CImageView::OnBeginPrinting(pDC, pInfo);
}

void CSTMView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    m_bPrinting = true;
    CFont* pOldFont = s_pPrintFont ? pDC->SelectObject(s_pPrintFont) : nullptr;
    const RECT printable = pInfo->m_rectDraw;
    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    CRect band(0, 0, printable.right - printable.left, 3 * (metrics.tmHeight + metrics.tmExternalLeading));
    if (CDocument* pDoc = GetDocument())
        pDC->DrawText(pDoc->GetTitle(), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const PrintDevice_t device = {pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES),
                                  pDC->GetDeviceCaps(HORZSIZE), pDC->GetDeviceCaps(VERTSIZE), printable};
    const RECT square = ComputePrintSquare(device, m_rectMargins);
    if (square.right > square.left)
    {
        if (GetViewType() == 0)
        {
            // The layers print as vectors.
            if (HENHMETAFILE hRecording = RecordView(METAFILE_DESCRIPTION))
            {
                PlayEnhMetaFile(pDC->GetSafeHdc(), hRecording, &square);
                DeleteEnhMetaFile(hRecording);
            }
        }
        else
        {
            const SIZE size = GetCopySize();
            CSimpleDIB bitmap;
            if (size.cx > 0 && size.cy > 0 && bitmap.Create(size.cx, size.cy, 24))
            {
                DrawView(bitmap.GetDC(), CRect(0, 0, size.cx, size.cy));
                pDC->StretchBlt(square.left, square.top, square.right - square.left,
                                square.bottom - square.top, bitmap.GetDC(), 0, 0, size.cx, size.cy, SRCCOPY);
            }
        }
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    m_bPrinting = false;
}

void CSTMView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    delete s_pPrintFont;
    s_pPrintFont = nullptr;
    CImageView::OnEndPrinting(pDC, pInfo);
}

LRESULT CSTMView::OnDestroyClipboard(WPARAM, LPARAM)
{
    // The graph files a copy of this view left for pasting go with the clipboard's data.
    if (m_bClipboardOwner)
        ClearClipboardFolder();
    m_bClipboardOwner = false;
    return 0;
}
