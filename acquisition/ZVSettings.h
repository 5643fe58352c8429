#pragma once

#include "acquisition/CurveAcqSettings.h"

// Z-voltage curves, which sweep the bias output with the feedback kept on and record Z: sections
// "ZV Basic Dialog", "ZV Dialog" and "ZV Dialog Extra Settings" of the ZV pair.
class CZVSettings : public CCurveAcqSettings
{
public:
    CZVSettings() : CCurveAcqSettings(CURVE_KIND_NAME_ZV) {}

    void ReadBasicSettings() override;
    void ReadSettings() override;
    void WriteSettings(int iSection) override;
    bool IsZV() const override { return true; }
    // "Voltage 1" or "Voltage 2", the one nearer the present bias ("Voltage 1" on a tie), and the
    // other one.
    double GetStartBias() override;
    double GetEndBias() override;

private:
    // The values both readers share: the bias output, both voltages, the feedback kept on.
    void ReadCommon(CIniFile& ini, const CString& strSection);
};
