#pragma once

#include "devices/EnvironmentData.h"

// The head's sensors as the piezo-motor box answers for them, through the control unit's motor
// channel: one question, "TH?", answered "T<temperature>H<humidity>". A value of practically zero
// that jumps away from the previous one is taken for a dropout and kept out, unless the reading
// before was suspect too.
class CEnvironmentDataPiezomotor : public CEnvironmentData
{
public:
    CEnvironmentDataPiezomotor();
    ~CEnvironmentDataPiezomotor() override;

    // False, nothing changed, when the answer lacks its T or H or has H first.
    bool GetValues(double* plfTemperature, double* plfHumidity) override;
    // Applies one answer as a reading does.
    bool ApplyReply(CString strReply);
    double GetTemperature() override { return m_lfTemperature[0]; }
    bool IsLastReadingSuspect() const { return m_bLastReadingSuspect; }

private:
    bool m_bLastReadingSuspect = true;
};
