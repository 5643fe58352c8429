#pragma once

#include "platform/win/String.h"

class CChannel;

// Settings section of the electrochemistry cell in the main settings file.
inline constexpr const char* ELECTROCHEMISTRY_SECTION = "Electrochemistry";
// The bipotentiostat's working modes.
inline constexpr int ELECTROCHEMISTRY_POTENTIOSTAT = 0;
inline constexpr int ELECTROCHEMISTRY_GALVANOSTAT = 1;
// The primaries of the output channels that drive the tip and the sample.
inline constexpr const char* ELECTROCHEMISTRY_TIP_CHANNEL = "Channel 9";
inline constexpr const char* ELECTROCHEMISTRY_SAMPLE_CHANNEL = "Channel 4";

// The acquisition document's settings of an electrochemistry cell wired through the Molecular
// Imaging interface: the bipotentiostat's working mode and the cell switch on two digital output
// lines, the tip and sample voltages on two output channels. Only a head with that interface
// reads and writes them in the settings file and sends them when the document is built. GUI
// thread only.
class CElectrochemistryData
{
public:
    // With a Molecular Imaging head the stored settings, sent to the board; otherwise
    // potentiostat, 0 V, 0 V and the cell switch on, none of it sent.
    CElectrochemistryData();
    // With a Molecular Imaging head the settings go back to the settings file.
    virtual ~CElectrochemistryData();
    CElectrochemistryData(const CElectrochemistryData&) = delete;
    CElectrochemistryData& operator=(const CElectrochemistryData&) = delete;

    // Stored, then the line written to the board (the DSP thread stopped around it with bPause):
    // the mode line is set for potentiostat, the cell line when the voltage is applied.
    void SetWorkingMode(int iMode, bool bPause);
    void SetApplyVoltageToCell(bool bOn, bool bPause);
    // Stored in every case; written through the board to the output channel when it exists, in
    // that channel's current unit.
    void SetTipVoltage(double lfValue, bool bPause);
    void SetSampleVoltage(double lfValue, bool bPause);

    // "" gives the current mode, "Potentiostat" 0, any other text 1.
    int ParseWorkingMode(const CString& strName) const;
    // -1 names the current mode; 0 is "Potentiostat", anything else "Galvanostat".
    CString GetWorkingModeName(int iMode = -1) const;
    // The output channel of that primary; null without the channels or the channel.
    static CChannel* FindOutputChannel(const char* pszPrimary);

    int m_iWorkingMode = ELECTROCHEMISTRY_POTENTIOSTAT;
    // In the output channel's current unit.
    double m_lfTipVoltage = 0.0;
    double m_lfSampleVoltage = 0.0;
    bool m_bApplyVoltageToCell = true;

private:
    static bool HasMolecularImagingHead();
    // Stored, and sent when the channel exists.
    static void SendVoltage(const char* pszPrimary, double lfValue, bool bPause);
};
