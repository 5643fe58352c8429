#pragma once

#include "platform/win/Types.h"

class CDC;

// What a curve window offers the curve for its picture files: itself drawn into a device context,
// filling the rectangle.
class CCurvePictureSource
{
public:
    virtual ~CCurvePictureSource() = default;
    virtual void DrawPicture(CDC* pDC, const RECT& rect) = 0;
};
