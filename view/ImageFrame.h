#pragma once

#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltMDIChildWnd.h"

// The MDI child frame of image windows (images, movies, CITM, spectroscopy maps, iso-surfaces).
class CImageFrame : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CImageFrame)

public:
    CImageFrame();
    ~CImageFrame() override;
};
