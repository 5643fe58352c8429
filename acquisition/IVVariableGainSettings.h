#pragma once

#include "foundation/Measure.h"
#include "platform/win/String.h"

// The gain settings of each amplifier model.
inline constexpr int IV_GAIN_COUNT = 7;
// The highest bias (mV) the converter stands: shown as 12 V.
inline constexpr double IV_CONVERTER_BIAS_LIMIT = 12000.0;

// The variable-gain current amplifier (IV converter) in the head: the gain table of its model,
// the chosen gain, the options of the DLPCA-200, its on/off state and the protection against a
// bias above 12 V. The acquisition document keeps one for its whole life; its state lives in
// section "VG IV Settings" of the main settings. The models are named by the head's preamplifier
// type; a converter is switchable (digital signal 19) on heads with the "Multiple Piezomotor"
// approach and the "Variable Gain IV Converter" type.
class CIVVariableGainSettings
{
public:
    // Fills the table and reads the state when the acquisition has such a converter, checks the
    // present bias and switches a switchable converter accordingly.
    CIVVariableGainSettings();
    // Writes the state when the acquisition has such a converter (the file is saved by its owner).
    virtual ~CIVVariableGainSettings();
    CIVVariableGainSettings(const CIVVariableGainSettings&) = delete;
    CIVVariableGainSettings& operator=(const CIVVariableGainSettings&) = delete;

    // True when lock-in board 0 exists and the head has a preamplifier other than "No".
    static bool HasVariableGainIVConverter();

    int GetGainIndex() const { return m_iGainIndex; }
    void SetGainIndex(int iIndex) { m_iGainIndex = iIndex; }
    bool IsHighSpeed() const { return m_bHighSpeed; }
    // The DLPCA-200's Low Noise or High Speed mode; the gain table follows it.
    void SetHighSpeed(bool bHighSpeed)
    {
        m_bHighSpeed = bHighSpeed;
        FillGainTable();
    }
    bool IsACMode() const { return m_bACMode; }
    void SetACMode(bool bACMode) { m_bACMode = bACMode; }
    bool IsActive() const { return m_bActive; }
    // The chosen entry of the table in the unit ("mV/nA", "nA/V"...); a unit the table's does not
    // convert into gives the negative gain. An index outside the table reads entry 0.
    double GetGain(const CString& strUnits) const;
    // Puts a gain of its own in place of the chosen entry, the table taking its unit.
    void SetGain(const CMeasure& gain);
    // The table of the head's model; every entry 1 first.
    void FillGainTable();
    // The physical input the converter's output arrives on; -1 without a converter or a model.
    int GetConverterInputChannel() const;
    bool IsSwitchable() const;
    // Switch a switchable converter through digital signal 19; nothing for other converters or
    // without the digital outputs.
    void TurnOn();
    bool TurnOff();
    // The question before a bias above the limit; remembered for the rest of the run once its
    // do-not-ask-again box is ticked. True for the Yes answer.
    bool AskBiasLimit(double lfBias, bool bOfferAdjust);
    // At start: an active converter with the bias above the limit asks, and the Yes answer takes
    // the bias to the limit of its sign. The answer, or the state unchanged.
    bool CheckBiasAtStart();
    // True to take the new bias; a bias above the limit asks: Yes keeps the old bias, No turns the
    // converter off and takes it.
    bool CheckBiasChange(double lfNewBias);

    // The physical input (1 to 18) the amplifier's output is wired to.
    int m_iPhysicalInput = 1;

    double m_lfGains[IV_GAIN_COUNT] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int m_iGainIndex = 0;
    CString m_strGainUnits;
    bool m_bHighSpeed = false;
    bool m_bACMode = false;
    bool m_bActive = true;
};
