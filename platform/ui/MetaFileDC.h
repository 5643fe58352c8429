#pragma once

#include <memory>

#include "platform/ui/DC.h"
#include "platform/win/Types.h"

class QByteArray;
class QImage;

// A recording of drawing, in place of the desktop's enhanced metafile. What a CMetaFileDC draws
// is recorded; the recording spans from (0, 0) to the bottom-right corner of what was drawn and
// is offered as a PNG picture and as an SVG drawing (the clipboard takes it as CF_ENHMETAFILE).
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

class CMetaFileDC : public CDC
{
public:
    CMetaFileDC();
    // A recording still open is dropped.
    ~CMetaFileDC() override;

    // Starts a recording on a canvas of the screen's size. No file is written and the frame is the
    // drawing's, so the reference DC, the file name and the bounds are not used. FALSE while a
    // recording is open.
    BOOL CreateEnhanced(CDC* pRefDC, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription);
    // Ends the recording; the caller owns it (DeleteEnhMetaFile) until it gives it to the
    // clipboard. Null without an open recording.
    HENHMETAFILE CloseEnhanced();

private:
    std::unique_ptr<HENHMETAFILE__> m_pRecording;
};

// FALSE for a handle that names no recording.
BOOL DeleteEnhMetaFile(HENHMETAFILE hMetaFile);
// A new recording of the same drawing and description (no file is written); null for a handle
// that names no recording.
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE hMetaFile, LPCTSTR lpszFileName);
// The recording replayed into the rectangle of the DC (logical units), its frame scaled to fill
// it, clipped to the rectangle; FALSE for a handle that names no recording or a DC of nothing.
BOOL PlayEnhMetaFile(HDC hDC, HENHMETAFILE hMetaFile, LPCRECT lpRect);
// The size of the recording's frame in pixels; FALSE for a handle that names no recording.
BOOL GetEnhMetaFileFrame(HENHMETAFILE hMetaFile, SIZE* pSize);

// For the layer: the recording's description and its two forms; false for a handle that names no
// recording.
bool GetEnhMetaFileDescription(HENHMETAFILE hMetaFile, CString* pDescription);
bool RenderEnhMetaFile(HENHMETAFILE hMetaFile, QImage* pImage, QByteArray* pSvg);
