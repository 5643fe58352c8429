#pragma once

#include "data/TypedImageSTM.h"

// The image that an acquisition fills line by line: 16-bit converter counts, one image per
// acquired channel and scan direction, held by the acquisition document.
class CImageSTMAcquired : public CTypedImageSTM<short>
{
public:
    // Line kinds of the channel whose lines the image holds.
    static constexpr int LINE_KIND_ORDINARY = 0;
    static constexpr int LINE_KIND_RETRACE = 1;
    static constexpr int LINE_KIND_JUMPING_PLUS = 2;

    CImageSTMAcquired() = default;
    CImageSTMAcquired(BOOL bMirrorX, int iLineKind);
    // A copy of the source's samples, palette, header, limits and 3D parameters, with its mirror
    // flag, line kind and title; a null source gives an empty image.
    explicit CImageSTMAcquired(const CImageSTMAcquired* pSource);
    CImageSTMAcquired(const CImageSTMAcquired&) = delete;
    CImageSTMAcquired& operator=(const CImageSTMAcquired&) = delete;
    ~CImageSTMAcquired() override = default;

    const char* GetRuntimeClassName() const override { return "CImageSTMAcquired"; }
    bool IsImageSTMAcquired() const override { return true; }

    // The conversion into a double image reverses the column order when set.
    int m_bMirrorX = 0;
    int m_iLineKind = LINE_KIND_ORDINARY;

    // The 16-bit native file.
    // The native image file with "Image Data Type" "short": the header, then the counts row by
    // row (row 0 first, column 0 first), 2 bytes little-endian each. FALSE when the file refused
    // bytes.
    BOOL Serialize(CFile* pFile) override;
    // Writes the native file through a temporary file beside the path, so that an old file is
    // only replaced by a complete new one. FALSE, with a log line and no message (the acquisition
    // saves from its worker), for an image without rows or columns and for a file not written.
    BOOL SaveToFile(const CString& strPath);
};
