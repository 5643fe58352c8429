#pragma once

#include "app/ZoltMDIChildWnd.h"
#include "platform/ui/RuntimeClass.h"

// The MDI child frame of image windows (images, movies, CITM, spectroscopy maps, iso-surfaces).
class CImageFrame : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CImageFrame)

public:
    CImageFrame();
    ~CImageFrame() override;
};
