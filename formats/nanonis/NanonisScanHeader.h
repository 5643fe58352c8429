#pragma once

#include <vector>

#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// What the header of a Nanonis scan file says, for one read: filled once by the header parse and
// read by every image build. The per-image arrays hold one entry per image in the order of the
// images in the file: for each channel of the ":DATA_INFO:" table its forward image, then its
// backward image when it is scanned both ways.
struct NanonisScanHeader_t
{
    int GetImageCount() const { return static_cast<int>(m_arrNames.size()); }

    // The header collected for the images' comments.
    CString m_strText;
    int m_iColumns = 0;
    int m_iRows = 0;
    double m_lfRangeX = 0.0;
    double m_lfRangeY = 0.0;
    // The ":SCAN_DIR:" value as written; m_bUp when it begins with "up".
    CString m_strScanDir;
    bool m_bUp = false;
    std::vector<CString> m_arrChannels;
    std::vector<CString> m_arrNames;
    std::vector<CString> m_arrUnits;
    std::vector<CString> m_arrDirections;
    CMeasure m_mBias;
    CMeasure m_mSetPoint;
    double m_lfAngle = 0.0;
    std::vector<double> m_arrFactors;
    std::vector<bool> m_arrBackward;
    // Where the line after ":SCANIT_END:" begins: no pixel lies before it.
    LONGLONG m_llDataStart = 0;
};
