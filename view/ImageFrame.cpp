#include "view/ImageFrame.h"

#include <new>

IMPLEMENT_DYNCREATE(CImageFrame)

CImageFrame::CImageFrame() = default;

CImageFrame::~CImageFrame() = default;
