#include "platform/ui/MetaFileDC.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QScreen>

#include <algorithm>
#include <mutex>
#include <new>
#include <set>

#include "platform/ui/DCState.h"
#include "platform/ui/SvgPicture.h"
#include "platform/win/CodePage.h"
#include "platform/win/String.h"

namespace
{
// The canvas when there is no screen to take the size from.
constexpr int DEFAULT_CANVAS_WIDTH = 1920;
constexpr int DEFAULT_CANVAS_HEIGHT = 1080;
// Larger frames are cut: a drawing far off the canvas would otherwise make a huge picture.
constexpr int LARGEST_FRAME_SIDE = 16384;

// A picture whose device has a fixed size, so that clipping on the recording DC starts from the
// whole canvas as it does on a window.
class CRecordingPicture : public QPicture
{
public:
    explicit CRecordingPicture(const QSize& canvas) : m_canvas(canvas) {}

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        if (metric == PdmWidth)
            return m_canvas.width();
        if (metric == PdmHeight)
            return m_canvas.height();
        return QPicture::metric(metric);
    }

private:
    QSize m_canvas;
};

QSize CanvasSize()
{
    const QScreen* pScreen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return pScreen ? pScreen->size() : QSize(DEFAULT_CANVAS_WIDTH, DEFAULT_CANVAS_HEIGHT);
}

std::mutex g_mutexRecordings;
std::set<const HENHMETAFILE__*> g_setRecordings;
} // namespace

struct HENHMETAFILE__
{
    explicit HENHMETAFILE__(const QSize& canvas) : picture(canvas) {}

    CRecordingPicture picture;
    CString strDescription;
};

namespace
{
bool IsRecording(HENHMETAFILE hMetaFile)
{
    const std::lock_guard<std::mutex> lock(g_mutexRecordings);
    return g_setRecordings.count(hMetaFile) != 0;
}

// From (0, 0) to the bottom-right corner of what was drawn; at least one pixel.
QSize FrameOf(const QPicture& picture)
{
    const QRect drawn = picture.boundingRect();
    const int width = drawn.isValid() ? drawn.right() + 1 : 1;
    const int height = drawn.isValid() ? drawn.bottom() + 1 : 1;
    return QSize(std::clamp(width, 1, LARGEST_FRAME_SIDE), std::clamp(height, 1, LARGEST_FRAME_SIDE));
}
} // namespace

CMetaFileDC::CMetaFileDC() = default;

CMetaFileDC::~CMetaFileDC()
{
    DeleteDC();
}

BOOL CMetaFileDC::CreateEnhanced(CDC*, LPCTSTR, LPCRECT, LPCTSTR lpszDescription)
{
    if (m_pRecording || m_hDC)
        return FALSE;
    try
    {
        auto pRecording = std::make_unique<HENHMETAFILE__>(CanvasSize());
        pRecording->strDescription = lpszDescription ? lpszDescription : "";
        if (!AttachPaintDevice(&pRecording->picture, SCREEN_PIXELS_PER_INCH))
            return FALSE;
        m_pRecording = std::move(pRecording);
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (!m_pRecording)
        return nullptr;
    // The painter ends with the DC, which completes the picture.
    DeleteDC();
    try
    {
        const std::lock_guard<std::mutex> lock(g_mutexRecordings);
        g_setRecordings.insert(m_pRecording.get());
    }
    catch (const std::bad_alloc&)
    {
        m_pRecording.reset();
        return nullptr;
    }
    return m_pRecording.release();
}

BOOL DeleteEnhMetaFile(HENHMETAFILE hMetaFile)
{
    {
        const std::lock_guard<std::mutex> lock(g_mutexRecordings);
        if (!g_setRecordings.erase(hMetaFile))
            return FALSE;
    }
    delete hMetaFile;
    return TRUE;
}

bool GetEnhMetaFileDescription(HENHMETAFILE hMetaFile, CString* pDescription)
{
    if (!IsRecording(hMetaFile) || !pDescription)
        return false;
    *pDescription = hMetaFile->strDescription;
    return true;
}

bool RenderEnhMetaFile(HENHMETAFILE hMetaFile, QImage* pImage, QByteArray* pSvg)
{
    if (!IsRecording(hMetaFile))
        return false;
    const QSize frame = FrameOf(hMetaFile->picture);
    if (pImage)
    {
        *pImage = QImage(frame, QImage::Format_RGB32);
        pImage->fill(Qt::white);
        QPainter painter(pImage);
        painter.drawPicture(0, 0, hMetaFile->picture);
    }
    if (pSvg)
        *pSvg = RenderPictureAsSvg(hMetaFile->picture, frame,
                                   QString::fromStdString(AnsiToUtf8(hMetaFile->strDescription)));
    return true;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE hMetaFile, LPCTSTR)
{
    if (!IsRecording(hMetaFile))
        return nullptr;
    try
    {
        auto pCopy =
            std::make_unique<HENHMETAFILE__>(QSize(hMetaFile->picture.width(), hMetaFile->picture.height()));
        pCopy->picture.setData(hMetaFile->picture.data(), hMetaFile->picture.size());
        pCopy->strDescription = hMetaFile->strDescription;
        const std::lock_guard<std::mutex> lock(g_mutexRecordings);
        g_setRecordings.insert(pCopy.get());
        return pCopy.release();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

BOOL GetEnhMetaFileFrame(HENHMETAFILE hMetaFile, SIZE* pSize)
{
    if (!IsRecording(hMetaFile) || !pSize)
        return FALSE;
    const QSize frame = FrameOf(hMetaFile->picture);
    *pSize = {frame.width(), frame.height()};
    return TRUE;
}

BOOL PlayEnhMetaFile(HDC hDC, HENHMETAFILE hMetaFile, LPCRECT lpRect)
{
    HDC__* pState = LookUpDC(hDC);
    if (!pState || !lpRect || !IsRecording(hMetaFile))
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return FALSE;
    const QRect target = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    const QSize frame = FrameOf(hMetaFile->picture);
    if (target.isEmpty())
        return TRUE;
    pPainter->save();
    pPainter->setClipRect(target, Qt::IntersectClip);
    pPainter->translate(target.topLeft());
    pPainter->scale(static_cast<double>(target.width()) / frame.width(),
                    static_cast<double>(target.height()) / frame.height());
    pPainter->drawPicture(0, 0, hMetaFile->picture);
    pPainter->restore();
    NoteDCDrawn(pState);
    return TRUE;
}
