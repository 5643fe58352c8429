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
};
