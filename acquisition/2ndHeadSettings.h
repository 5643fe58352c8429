#pragma once

#include "platform/win/String.h"

// The settings of a second measuring head, kept in memory for the document's life and never
// stored: its scanner's calibrations (nm/V), whether its feedback starts on, and the input
// channels of its three photodiode signals.
class C2ndHeadSettings
{
public:
    CString GetNormalForceChannel() const { return m_strNormalForceChannel; }
    CString GetLateralForceChannel() const { return m_strLateralForceChannel; }
    CString GetSumChannel() const { return m_strSumChannel; }

    double m_lfXCalibration = 1.0;
    double m_lfYCalibration = 1.0;
    double m_lfZCalibration = 1.0;
    bool m_bFeedbackOnAtStartUp = false;
    CString m_strNormalForceChannel = "Channel 7";
    CString m_strLateralForceChannel = "Channel 8";
    CString m_strSumChannel = "Channel 9";
};

// The acquisition document's second-head settings; null without a document.
C2ndHeadSettings* Get2ndHeadSettings();
