#pragma once

#include "platform/win/String.h"

// The microscope types, approach types and preamplifiers are stored and compared as these exact
// texts.
inline constexpr const char* HEAD_TYPE_AFM = "AFM";
inline constexpr const char* HEAD_TYPE_STM = "STM";
inline constexpr const char* HEAD_TYPE_SNOM = "SNOM";
inline constexpr const char* HEAD_TYPE_INTERFEROMETER = "Interferometer";
inline constexpr const char* HEAD_TYPE_TUNING_FORK = "Tuning Fork";
inline constexpr const char* HEAD_TYPE_MFM = "MFM";

inline constexpr const char* PREAMPLIFIER_FIXED = "No";
inline constexpr const char* PREAMPLIFIER_DLPCA200 = "DLPCA-200";
inline constexpr const char* PREAMPLIFIER_TOLVEX = "Tolvex";
inline constexpr const char* PREAMPLIFIER_TUNA = "TUNA";
inline constexpr const char* PREAMPLIFIER_IV_CONVERTER = "Variable Gain IV Converter";

// One exchangeable scanning head: what kind of microscope it makes, how its tip approaches, which
// current preamplifier it carries and how the bias reaches the sample. A value class: the list of
// heads is an array of five, and the active head is overwritten field by field.
class CHeadSettings
{
public:
    CHeadSettings() = default;
    CHeadSettings(const CHeadSettings& other) = default;
    // Copies every field unchanged.
    CHeadSettings& operator=(const CHeadSettings& other) = default;
    virtual ~CHeadSettings() = default;

    // As operator=, but the name without its type, the other head's effective preamplifier gain,
    // and the initial Z gain through its setter.
    void Copy(const CHeadSettings& other);

    // With bWithType: "name (type)".
    CString GetName(bool bWithType) const;
    CString GetType() const { return m_strType; }
    CString GetApproach() const { return m_strApproach; }
    CString GetPreamplifier() const { return m_strPreamplifier; }
    int GetApproachSign() const { return m_iApproachSign; }
    // Never below 1.
    void SetInitialZGain(double lfGain);
    double GetInitialZGain() const { return m_lfInitialZGain; }

    bool IsAFM() const { return m_strType == HEAD_TYPE_AFM; }
    bool IsSTM() const { return m_strType == HEAD_TYPE_STM; }
    bool IsSNOM() const { return m_strType == HEAD_TYPE_SNOM; }
    bool IsInterferometer() const { return m_strType == HEAD_TYPE_INTERFEROMETER; }
    bool IsTuningFork() const { return m_strType == HEAD_TYPE_TUNING_FORK; }
    bool IsMFM() const { return m_strType == HEAD_TYPE_MFM; }

    bool HasInertialApproach() const;
    // The approach runs through a motor engine of the acquisition document.
    bool HasMotorApproach() const;
    // The approach types for which the acquisition document makes its single-motor engine.
    bool HasSingleMotorApproach() const;
    // The approach hardware also moves the sample in X and Y.
    bool HasCoarseXYMotion() const;
    // False for the approach types whose control unit never switches the bias to high voltage.
    bool HasSwitchableHighVoltageBias() const;
    // "Molecular Imaging Interface" or its "Steps" variant.
    bool IsMolecularImagingApproach() const;
    // The bias comes from outside: the Molecular Imaging interface with the external-bias flag;
    // the program neither sends nor offers it then.
    bool HasExternalBias() const;
    // The code the DSP board knows the approach type by; -1 for a text it does not know.
    int GetApproachCode() const;

    // mV/nA: a variable-gain amplifier's current gain while its settings exist (the stored gain
    // when it reports none above 0), else the stored gain.
    double GetPreamplifierGain() const;
    // The high-voltage gain and offset while the control unit has lock-in board 0 and routes the
    // bias through its high-voltage output, else the low-voltage ones. Offsets in mV.
    double GetBiasGain() const;
    double GetBiasOffset() const;

    CString m_strName;
    CString m_strType;
    CString m_strApproach;
    CString m_strPreamplifier = PREAMPLIFIER_FIXED;
    // 1 approaches in the positive direction; any other value counts as negative.
    int m_iApproachSign = 1;
    // mV/nA, of a fixed-gain preamplifier.
    double m_lfPreamplifierGain = 1.0;
    double m_lfBiasGain = 1.0;
    double m_lfHighVoltageBiasGain = 1.0;
    double m_lfBiasOffset = 0.0;
    double m_lfHighVoltageBiasOffset = 0.0;
    bool m_bPreamplifierInverted = true;
    bool m_bFastSTM = false;
    bool m_bHighVoltageBiasAllowed = false;
    bool m_bHighVoltageBiasAtStart = false;
    bool m_bElectrochemistryMode = false;
    bool m_bLaserPowerControl = false;
    bool m_bExternalBias = false;
    // Never kept on file.
    bool m_bSecondHeadPresent = false;
    bool m_bLowVoltageControlUnit = false;
    bool m_bAttocubeANC150 = false;

private:
    bool HasApproachFlag(int iFlag) const;
    bool UsesHighVoltageBias() const;

    double m_lfInitialZGain = 1.0;
};
