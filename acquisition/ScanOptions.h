#pragma once

#include "platform/win/String.h"

// The scan options, as far as the lithography and the conversions ask for them yet.
class CScanOptions
{
public:
    virtual ~CScanOptions() = default;

    // The lithography's set-point unit leaves the feedback input's gain out.
    bool m_bIgnoreInputGain = false;
    bool m_bJumpingMode = false;
    // The retrace channels are scanned (the panel's Retrace check box).
    bool m_bRetraceMode = false;
    // The scan runs in dynamic mode.
    bool m_bDynamicMode = false;
    // 0 "Only forward", 2 "Forward and backward", 3 "Forward and backward (retrace)".
    int m_iXScanMode = 2;
    // The X scan mode scans each line both ways (modes 2 and 3).
    bool ScansBothLineDirections() const;
    double m_lfRoundPercent = 0.0;
    // ms.
    double m_lfXDelay = 0.0;

    // The texts of the scan modes, as the headers of acquired files record them.
    CString GetXScanModeName() const;
    CString GetYScanModeName() const;
    // 1 "Only up", 2 "Up and down", any other value "Only down".
    int m_iYScanMode = 0;
    int m_iYDelay = 0;
};
