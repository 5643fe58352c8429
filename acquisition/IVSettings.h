#pragma once

#include "acquisition/CurveAcqSettings.h"

// Current-voltage curves, which sweep the bias output: sections "IV Basic Dialog", "IV Dialog" and
// "IV Dialog Extra Settings" of the IV pair. The sweep runs in the order GetIVBiasLimits last
// computed.
class CIVSettings : public CCurveAcqSettings
{
public:
    CIVSettings() : CCurveAcqSettings(CURVE_KIND_NAME_IV) {}

    void ReadBasicSettings() override;
    void ReadSettings() override;
    void WriteSettings(int iSection) override;
    bool IsIV() const override { return true; }
    double GetStartBias() override;
    double GetEndBias() override;

private:
    // The values both readers share: the two voltages, samples, overvoltage and recover time.
    void ReadCommon(CIniFile& ini, const CString& strSection);
};
