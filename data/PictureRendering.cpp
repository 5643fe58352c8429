#include "data/PictureRendering.h"

#include <algorithm>
#include <memory>

#include "foundation/Logger.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"

bool RenderDibOverWhite(int width, int height, const std::function<void(CDC*, int, int)>& draw,
                        std::vector<BYTE>* pBits)
{
    if (width < 1 || height < 1 || !pBits)
        return false;
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, width, height))
    {
        LogMessage("[RenderDibOverWhite] Cannot make a %d x %d bitmap", width, height);
        return false;
    }
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(width, height);
    dc.SetViewportExt(width, height);
    draw(&dc, width, height);
    dc.SelectObject(pOld);
    const size_t uRow = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    pBits->assign(uRow * static_cast<size_t>(height), 0);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pBits->data(), &info, DIB_RGB_COLORS) !=
        height)
    {
        LogMessage("[RenderDibOverWhite] The bitmap could not be converted");
        return false;
    }
    return true;
}

CxImage* RenderPictureOverWhite(int width, int height, const std::function<void(CDC*, int, int)>& draw)
{
    std::vector<BYTE> bits;
    if (!RenderDibOverWhite(width, height, draw, &bits))
        return nullptr;
    auto pImage = std::make_unique<CxImage>();
    if (!pImage->Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 24))
    {
        LogMessage("[RenderPictureOverWhite] The codec refuses %d x %d: %s", width, height,
                   pImage->GetLastError());
        return nullptr;
    }
    // Both keep their rows bottom-up with the same padding.
    std::copy(bits.begin(), bits.end(), pImage->GetBits(0));
    return pImage.release();
}
