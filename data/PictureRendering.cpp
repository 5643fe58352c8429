#include "data/PictureRendering.h"

#include <memory>

#include "foundation/Logger.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"

CxImage* RenderPictureOverWhite(int width, int height, const std::function<void(CDC*, int, int)>& draw)
{
    if (width < 1 || height < 1)
        return nullptr;
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, width, height))
    {
        LogMessage("[RenderPictureOverWhite] Cannot make a %d x %d bitmap", width, height);
        return nullptr;
    }
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(width, height);
    dc.SetViewportExt(width, height);
    draw(&dc, width, height);
    dc.SelectObject(pOld);

    auto pImage = std::make_unique<CxImage>();
    if (!pImage->Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 24))
    {
        LogMessage("[RenderPictureOverWhite] The codec refuses %d x %d: %s", width, height,
                   pImage->GetLastError());
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Both keep their rows bottom-up with the same padding.
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pImage->GetBits(0), &info, DIB_RGB_COLORS) !=
        height)
    {
        LogMessage("[RenderPictureOverWhite] The bitmap could not be converted");
        return nullptr;
    }
    return pImage.release();
}
