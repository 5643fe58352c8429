#include "platform/ui/ImageList.h"

#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DCState.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/IconData.h"
#include "platform/win/LogSink.h"

struct HIMAGELIST__
{
    int cx = 0;
    int cy = 0;
    std::vector<QPixmap> arrImages;
};

namespace
{
// The live lists: a handle is looked up before use, so a stale one names nothing.
std::map<HIMAGELIST, std::unique_ptr<HIMAGELIST__>> g_mapLists;

HIMAGELIST__* LookUp(HIMAGELIST hImageList)
{
    const auto it = g_mapLists.find(hImageList);
    return it != g_mapLists.end() ? it->second.get() : nullptr;
}
} // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT, int nInitial, int)
{
    if (m_hImageList || cx < 1 || cy < 1)
        return FALSE;
    try
    {
        auto pList = std::make_unique<HIMAGELIST__>();
        pList->cx = cx;
        pList->cy = cy;
        pList->arrImages.reserve(static_cast<std::size_t>(nInitial > 0 ? nInitial : 0));
        m_hImageList = pList.get();
        g_mapLists[m_hImageList] = std::move(pList);
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        m_hImageList = nullptr;
        LogMessage("[CImageList::Create] Out of memory for a list of %d x %d images", cx, cy);
        return FALSE;
    }
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    g_mapLists.erase(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* pBitmap, COLORREF crMask)
{
    HIMAGELIST__* pList = LookUp(m_hImageList);
    HGDIOBJ__* pObject = pBitmap ? LookUpGdiHandle(pBitmap->GetSafeHandle(), GdiKind_t::Bitmap) : nullptr;
    if (!pList || !pObject || !pObject->pBitmap)
        return -1;
    const QImage& source = pObject->pBitmap->ImageForReading();
    const int nCount = source.width() / pList->cx;
    if (nCount < 1)
        return -1;
    const QRgb mask = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    const int nFirst = static_cast<int>(pList->arrImages.size());
    try
    {
        for (int i = 0; i < nCount; ++i)
        {
            QImage image =
                source.copy(i * pList->cx, 0, pList->cx, pList->cy).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
            {
                auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((pLine[x] & 0x00FFFFFFu) == (mask & 0x00FFFFFFu))
                        pLine[x] = 0;
            }
            pList->arrImages.push_back(QPixmap::fromImage(image));
        }
    }
    catch (const std::bad_alloc&)
    {
        pList->arrImages.resize(static_cast<std::size_t>(nFirst));
        LogMessage("[CImageList::Add] Out of memory: no image added");
        return -1;
    }
    return nFirst;
}

int CImageList::GetImageCount() const
{
    const HIMAGELIST__* pList = LookUp(m_hImageList);
    return pList ? static_cast<int>(pList->arrImages.size()) : 0;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const
{
    return ImageList_Draw(m_hImageList, nImage, pDC ? pDC->GetSafeHdc() : nullptr, pt.x, pt.y, nStyle);
}

HICON CImageList::ExtractIcon(int nImage) const
{
    return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL);
}

int CImageList::AddImage(HIMAGELIST hImageList, const QPixmap& image)
{
    HIMAGELIST__* pList = LookUp(hImageList);
    if (!pList || image.isNull())
        return -1;
    try
    {
        pList->arrImages.push_back(
            image.size() == QSize(pList->cx, pList->cy)
                ? image
                : image.scaled(pList->cx, pList->cy, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageList::AddImage] Out of memory: no image added");
        return -1;
    }
    return static_cast<int>(pList->arrImages.size()) - 1;
}

QPixmap CImageList::GetImage(HIMAGELIST hImageList, int nImage)
{
    const HIMAGELIST__* pList = LookUp(hImageList);
    if (!pList || nImage < 0 || nImage >= static_cast<int>(pList->arrImages.size()))
        return QPixmap();
    return pList->arrImages[static_cast<std::size_t>(nImage)];
}

BOOL CImageList::GetImageSize(HIMAGELIST hImageList, int* pcx, int* pcy)
{
    const HIMAGELIST__* pList = LookUp(hImageList);
    if (!pList)
        return FALSE;
    if (pcx)
        *pcx = pList->cx;
    if (pcy)
        *pcy = pList->cy;
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT)
{
    const QPixmap image = CImageList::GetImage(himl, i);
    HDC__* pState = LookUpDC(hdcDst);
    QPainter* pPainter = pState ? pState->Painter() : nullptr;
    if (image.isNull() || !pPainter)
        return FALSE;
    const QRect rect = pState->MapRect(x, y, x + image.width(), y + image.height());
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->drawPixmap(rect, image);
    pState->bDrawn = true;
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT)
{
    const QPixmap image = CImageList::GetImage(himl, i);
    if (image.isNull())
        return nullptr;
    auto* pIcon = new (std::nothrow) HICON__;
    if (!pIcon)
    {
        LogMessage("[ImageList_GetIcon] Out of memory");
        return nullptr;
    }
    try
    {
        pIcon->arrFrames.push_back({image.toImage(), {0, 0}});
    }
    catch (const std::bad_alloc&)
    {
        delete pIcon;
        LogMessage("[ImageList_GetIcon] Out of memory");
        return nullptr;
    }
    return RegisterIcon(pIcon);
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    return CImageList::GetImageSize(himl, cx, cy);
}
