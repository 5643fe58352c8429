#include "platform/ui/GdiObject.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Font.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Rgn.h"
#include "platform/win/LogSink.h"

namespace
{
std::mutex g_mutexHandles;
std::unordered_set<HGDIOBJ__*> g_setHandles;
std::unordered_set<CBitmapSurface*> g_setDrawnDibSections;
// The slot of the stock bitmap, one the platform leaves unused.
constexpr int STOCK_BITMAP = 9;

LOGFONT MakeStockFont(LONG lfHeight, LONG lfWeight, BYTE pitch, const char* pszFace)
{
    LOGFONT font{};
    font.lfHeight = lfHeight;
    font.lfWeight = lfWeight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = pitch;
    std::strncpy(font.lfFaceName, pszFace, LF_FACESIZE - 1);
    return font;
}

// The stock objects live as long as the process and are never freed.
HGDIOBJ__* StockObject(int nIndex)
{
    static HGDIOBJ__* s_arrStock[DEFAULT_GUI_FONT + 1] = {};
    static std::once_flag s_once;
    std::call_once(s_once,
                   []
                   {
                       const auto make = [](int nSlot, GdiKind_t kind) -> HGDIOBJ__*
                       {
                           auto* pData = new HGDIOBJ__;
                           pData->kind = kind;
                           pData->bStock = true;
                           s_arrStock[nSlot] = pData;
                           const std::lock_guard<std::mutex> lock(g_mutexHandles);
                           g_setHandles.insert(pData);
                           return pData;
                       };
                       const COLORREF arrBrushColors[] = {RGB(255, 255, 255), RGB(192, 192, 192),
                                                          RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};
                       for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i)
                           make(i, GdiKind_t::Brush)->brush = {BS_SOLID, arrBrushColors[i], 0};
                       make(NULL_BRUSH, GdiKind_t::Brush)->brush = {BS_NULL, 0, 0};
                       make(WHITE_PEN, GdiKind_t::Pen)->pen = {PS_SOLID, 0, RGB(255, 255, 255)};
                       make(BLACK_PEN, GdiKind_t::Pen)->pen = {PS_SOLID, 0, RGB(0, 0, 0)};
                       make(NULL_PEN, GdiKind_t::Pen)->pen = {PS_NULL, 0, 0};
                       const LOGFONT fixed =
                           MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
                       make(OEM_FIXED_FONT, GdiKind_t::Font)->font = fixed;
                       make(ANSI_FIXED_FONT, GdiKind_t::Font)->font = fixed;
                       make(SYSTEM_FIXED_FONT, GdiKind_t::Font)->font = fixed;
                       make(ANSI_VAR_FONT, GdiKind_t::Font)->font =
                           MakeStockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
                       make(SYSTEM_FONT, GdiKind_t::Font)->font =
                           MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
                       make(DEVICE_DEFAULT_FONT, GdiKind_t::Font)->font =
                           MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
                       make(DEFAULT_GUI_FONT, GdiKind_t::Font)->font =
                           MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
                       // The stock 1 x 1 bitmap that a new memory DC holds.
                       HGDIOBJ__* pBitmap = make(STOCK_BITMAP, GdiKind_t::Bitmap);
                       pBitmap->pBitmap = std::make_shared<CBitmapSurface>(1, 1);
                   });
    if (nIndex < 0 || nIndex > DEFAULT_GUI_FONT)
        return nullptr;
    return s_arrStock[nIndex];
}

void FreeData(HGDIOBJ__* pData)
{
    g_setHandles.erase(pData);
    delete pData;
}

CGdiObject* MakeWrapper(GdiKind_t kind)
{
    switch (kind)
    {
    case GdiKind_t::Pen:
        return new CPen;
    case GdiKind_t::Brush:
        return new CBrush;
    case GdiKind_t::Font:
        return new CFont;
    case GdiKind_t::Bitmap:
        return new CBitmap;
    case GdiKind_t::Region:
        return new CRgn;
    }
    return nullptr;
}

} // namespace

CBitmapSurface::CBitmapSurface(int width, int height, bool bAlpha)
{
    try
    {
        m_image = QImage(width, height, bAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (!m_image.isNull())
            m_image.fill(bAlpha ? Qt::transparent : Qt::white);
    }
    catch (const std::bad_alloc&)
    {
        m_image = QImage();
    }
}

CBitmapSurface::CBitmapSurface(const BITMAPINFOHEADER& header) : m_header(header)
{
    if (header.biWidth <= 0 || header.biHeight == 0 || (header.biBitCount != 24 && header.biBitCount != 32) ||
        header.biCompression != BI_RGB)
        return;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const std::size_t size =
        static_cast<std::size_t>(DibRowBytes(header.biWidth, header.biBitCount)) * height;
    m_pBits = new (std::nothrow) BYTE[size]();
    if (!m_pBits)
        return;
    m_header.biSizeImage = static_cast<DWORD>(size);
    m_image = QImage(header.biWidth, height, QImage::Format_RGB32);
    if (m_image.isNull())
    {
        delete[] m_pBits;
        m_pBits = nullptr;
        return;
    }
    m_image.fill(Qt::black);
}

CBitmapSurface::~CBitmapSurface()
{
    if (m_bDrawing)
        NoteDibSectionDrawing(this, false);
    delete[] m_pBits;
}

QImage& CBitmapSurface::ImageForDrawing()
{
    if (m_pBits && !m_bDrawing)
    {
        LoadBits();
        m_bDrawing = true;
        NoteDibSectionDrawing(this, true);
    }
    return m_image;
}

const QImage& CBitmapSurface::ImageForReading()
{
    if (m_pBits && !m_bDrawing)
        LoadBits();
    return m_image;
}

QRgb CBitmapSurface::PixelForReading(QPoint point)
{
    if (!m_pBits || m_bDrawing)
        return m_image.pixel(point);
    const int row = m_header.biHeight > 0 ? m_image.height() - 1 - point.y() : point.y();
    const BYTE* pSource = m_pBits +
                          static_cast<std::size_t>(row) * DibRowBytes(m_header.biWidth, m_header.biBitCount) +
                          static_cast<std::size_t>(point.x()) * (m_header.biBitCount / 8);
    return qRgb(pSource[2], pSource[1], pSource[0]);
}

void CBitmapSurface::LoadBits()
{
    const int width = m_image.width();
    const int height = m_image.height();
    const LONG rowBytes = DibRowBytes(m_header.biWidth, m_header.biBitCount);
    const int bytesPerPixel = m_header.biBitCount / 8;
    for (int y = 0; y < height; ++y)
    {
        const int row = m_header.biHeight > 0 ? height - 1 - y : y;
        const BYTE* pSource = m_pBits + static_cast<std::size_t>(row) * rowBytes;
        auto* pLine = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < width; ++x, pSource += bytesPerPixel)
            pLine[x] = qRgb(pSource[2], pSource[1], pSource[0]);
    }
}

void CBitmapSurface::Flush()
{
    if (!m_pBits || !m_bDrawing)
        return;
    const int width = m_image.width();
    const int height = m_image.height();
    const LONG rowBytes = DibRowBytes(m_header.biWidth, m_header.biBitCount);
    const int bytesPerPixel = m_header.biBitCount / 8;
    for (int y = 0; y < height; ++y)
    {
        const int row = m_header.biHeight > 0 ? height - 1 - y : y;
        BYTE* pTarget = m_pBits + static_cast<std::size_t>(row) * rowBytes;
        const auto* pLine = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        for (int x = 0; x < width; ++x, pTarget += bytesPerPixel)
        {
            pTarget[0] = static_cast<BYTE>(qBlue(pLine[x]));
            pTarget[1] = static_cast<BYTE>(qGreen(pLine[x]));
            pTarget[2] = static_cast<BYTE>(qRed(pLine[x]));
        }
    }
    m_bDrawing = false;
    NoteDibSectionDrawing(this, false);
}

void CBitmapSurface::Resize(int width, int height, QRgb fill)
{
    if (m_pBits || (width == m_image.width() && height == m_image.height()))
        return;
    try
    {
        QImage image(width, height, m_image.format());
        if (image.isNull())
            return;
        image.fill(fill);
        const int copyWidth = std::min(width, m_image.width());
        const int copyHeight = std::min(height, m_image.height());
        for (int y = 0; y < copyHeight; ++y)
            std::memcpy(image.scanLine(y), m_image.constScanLine(y), static_cast<std::size_t>(copyWidth) * 4);
        m_image = std::move(image);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CBitmapSurface::Resize] No memory for %d x %d", width, height);
    }
}

HGDIOBJ NewGdiHandle(GdiKind_t kind)
{
    auto* pData = new (std::nothrow) HGDIOBJ__;
    if (!pData)
        return nullptr;
    pData->kind = kind;
    const std::lock_guard<std::mutex> lock(g_mutexHandles);
    g_setHandles.insert(pData);
    return pData;
}

HGDIOBJ__* LookUpGdiHandle(HGDIOBJ hObject)
{
    StockObject(0);
    const std::lock_guard<std::mutex> lock(g_mutexHandles);
    return g_setHandles.count(hObject) ? hObject : nullptr;
}

HGDIOBJ__* LookUpGdiHandle(HGDIOBJ hObject, GdiKind_t kind)
{
    HGDIOBJ__* pData = LookUpGdiHandle(hObject);
    return pData && pData->kind == kind ? pData : nullptr;
}

BOOL DeleteGdiHandle(HGDIOBJ hObject)
{
    std::unique_ptr<CGdiObject> pWrapper;
    {
        const std::lock_guard<std::mutex> lock(g_mutexHandles);
        if (!g_setHandles.count(hObject) || hObject->bStock)
            return FALSE;
        if (hObject->iSelected > 0)
        {
            hObject->bDeletePending = true;
            hObject->pOwner = nullptr;
            return TRUE;
        }
        pWrapper = std::move(hObject->pWrapper);
        FreeData(hObject);
    }
    if (pWrapper)
        pWrapper->m_hObject = nullptr;
    return TRUE;
}

void SelectGdiHandle(HGDIOBJ hObject)
{
    const std::lock_guard<std::mutex> lock(g_mutexHandles);
    if (g_setHandles.count(hObject))
        ++hObject->iSelected;
}

void ReleaseGdiHandle(HGDIOBJ hObject)
{
    std::unique_ptr<CGdiObject> pWrapper;
    {
        const std::lock_guard<std::mutex> lock(g_mutexHandles);
        if (!g_setHandles.count(hObject))
            return;
        if (--hObject->iSelected > 0 || !hObject->bDeletePending)
            return;
        pWrapper = std::move(hObject->pWrapper);
        FreeData(hObject);
    }
    if (pWrapper)
        pWrapper->m_hObject = nullptr;
}

void NoteDibSectionDrawing(CBitmapSurface* pSurface, bool bDrawing)
{
    const std::lock_guard<std::mutex> lock(g_mutexHandles);
    if (bDrawing)
        g_setDrawnDibSections.insert(pSurface);
    else
        g_setDrawnDibSections.erase(pSurface);
}

void FlushAllDibSections()
{
    std::unordered_set<CBitmapSurface*> setSurfaces;
    {
        const std::lock_guard<std::mutex> lock(g_mutexHandles);
        setSurfaces = g_setDrawnDibSections;
    }
    for (CBitmapSurface* pSurface : setSurfaces)
        pSurface->Flush();
}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    HGDIOBJ__* pData = LookUpGdiHandle(hObject);
    if (!pData)
        return nullptr;
    if (pData->pOwner)
        return pData->pOwner;
    const std::lock_guard<std::mutex> lock(g_mutexHandles);
    if (!pData->pWrapper)
    {
        pData->pWrapper.reset(MakeWrapper(pData->kind));
        pData->pWrapper->m_hObject = pData;
    }
    return pData->pWrapper.get();
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    if (HGDIOBJ__* pData = LookUpGdiHandle(hObject); pData && pData->pOwner == this)
        pData->pOwner = nullptr;
    return ::DeleteObject(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    HGDIOBJ__* pData = LookUpGdiHandle(hObject);
    if (m_hObject || !pData)
        return FALSE;
    m_hObject = hObject;
    if (!pData->bStock)
        pData->pOwner = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    if (HGDIOBJ__* pData = LookUpGdiHandle(hObject); pData && pData->pOwner == this)
        pData->pOwner = nullptr;
    return hObject;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    if (!hObject)
        return FALSE;
    TakeHandle(hObject);
    return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

void CGdiObject::TakeHandle(HGDIOBJ hObject)
{
    DeleteObject();
    Attach(hObject);
}

HGDIOBJ StockBitmapHandle()
{
    return StockObject(STOCK_BITMAP);
}

HGDIOBJ GetStockObject(int nIndex)
{
    return nIndex == STOCK_BITMAP ? nullptr : StockObject(nIndex);
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    return DeleteGdiHandle(hObject);
}

int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    HGDIOBJ__* pData = LookUpGdiHandle(hObject);
    if (!pData)
        return 0;
    const auto copy = [&](const auto& value) -> int
    {
        const int size = static_cast<int>(sizeof(value));
        if (!lpObject)
            return size;
        if (nCount < size)
            return 0;
        std::memcpy(lpObject, &value, sizeof(value));
        return size;
    };
    switch (pData->kind)
    {
    case GdiKind_t::Pen:
        return copy(LOGPEN{static_cast<UINT>(pData->pen.iStyle), {pData->pen.iWidth, 0}, pData->pen.color});
    case GdiKind_t::Brush:
        return copy(
            LOGBRUSH{pData->brush.uStyle, pData->brush.color, static_cast<UINT_PTR>(pData->brush.iHatch)});
    case GdiKind_t::Font:
        return copy(pData->font);
    case GdiKind_t::Bitmap:
    {
        CBitmapSurface& surface = *pData->pBitmap;
        surface.Flush();
        const WORD bitCount = surface.IsDibSection() ? surface.DibHeader().biBitCount : 32;
        return copy(BITMAP{0, surface.Width(), surface.Height(), DibRowBytes(surface.Width(), bitCount), 1,
                           bitCount, surface.Bits()});
    }
    case GdiKind_t::Region:
        return 0;
    }
    return 0;
}
