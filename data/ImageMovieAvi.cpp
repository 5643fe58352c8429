#include <algorithm>
#include <vector>

#include "data/ImageMovie.h"
#include "data/PictureRendering.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/kits/AviFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/SafeSave.h"

BOOL CImageMovie::SaveAsAVI(const CString& path, SIZE size,
                            const std::function<void(CDC*, const RECT&)>& draw)
{
    const int n = std::min(GetNumberOfFrames(true), MAX_FRAMES);
    std::vector<int> frames;
    for (int f = std::max(GetFirstFrame(true), 0); f < n; ++f)
        if (IsFrameEnabled(f))
            frames.push_back(f);
    if (frames.empty() || size.cx < 1 || size.cy < 1)
    {
        LogMessage("[CImageMovie::SaveAsAVI] %s: no frame of %ld x %ld to write", path.GetString(),
                   static_cast<long>(size.cx), static_cast<long>(size.cy));
        ShowMessageBox(MESSAGE_AVI_NO_FRAME, MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (size.cx > 0xFFFF || size.cy > 0xFFFF ||
        CAviFile::GetFileSize(static_cast<int>(frames.size()), size.cx, size.cy) > CAviFile::MAX_FILE_SIZE)
    {
        ShowMessageBox(MESSAGE_AVI_TOO_LARGE, MB_ICONEXCLAMATION);
        return FALSE;
    }
    const float fFramesPerSecond = 1000.0f / static_cast<float>(std::max(m_iDelay, 1));
    const int iCurrent = GetCurrentFrame(TRUE);
    const float fScale = m_fScale;
    const RECT rect = {0, 0, size.cx, size.cy};
    CString error;
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            CAviFile avi(temporaryPath, fFramesPerSecond);
            std::vector<BYTE> bits;
            for (const int f : frames)
            {
                SetCurrentFrame(f, TRUE);
                FitScaleToRect(rect);
                if (!RenderDibOverWhite(
                        size.cx, size.cy, [&](CDC* pDC, int, int) { draw(pDC, rect); }, &bits))
                {
                    error = "the frame could not be drawn";
                    return false;
                }
                if (!avi.AppendFrame(bits.data(), size.cx, size.cy))
                {
                    error = avi.GetLastError();
                    return false;
                }
            }
            if (!avi.Close())
            {
                error = avi.GetLastError();
                return false;
            }
            return true;
        });
    SetCurrentFrame(iCurrent, TRUE);
    m_fScale = fScale;
    m_bRedraw = TRUE;
    if (!bSaved)
    {
        LogMessage("[CImageMovie::SaveAsAVI] %s was not written: %s", path.GetString(), error.GetString());
        ShowMessageBox("Could not write the video " + path + (error.IsEmpty() ? CString() : ": " + error),
                       MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
