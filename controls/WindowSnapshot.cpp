#include "controls/WindowSnapshot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/Base64.h"
#include "foundation/Logger.h"
#include "foundation/RectHelpers.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

CString CaptureWindowAsJpegBase64(double lfQuality, CWnd* pWindow)
{
    if (!pWindow)
    {
        const CCommonApp* pApp = GetCommonApp();
        pWindow = pApp ? pApp->GetRepresentationFrame() : nullptr;
    }
    const std::unique_ptr<CxImage> pImage(CaptureWindowImage(pWindow));
    if (!pImage)
        return CString();
    const double lfClamped = std::isnan(lfQuality) ? 0.0 : std::clamp(std::trunc(lfQuality), 0.0, 100.0);
    pImage->SetJpegQuality(static_cast<BYTE>(lfClamped));
    BYTE* pBytes = nullptr;
    long size = 0;
    if (!pImage->Encode(pBytes, size, CXIMAGE_FORMAT_JPG))
    {
        LogMessage("[CaptureWindowAsJpegBase64] The window's picture cannot be encoded: %s",
                   pImage->GetLastError());
        return CString();
    }
    const CString text = Base64Encode(pBytes, static_cast<int>(size));
    CxImage::FreeMemory(pBytes);
    return text;
}
