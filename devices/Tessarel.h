#pragma once

#include <atomic>
#include <vector>

#include "devices/Electronics.h"

class CSerialDevice;

inline constexpr int TESSAREL_INPUTS = 8;

// The maker's control unit, driven by short text commands over one serial link: high-voltage
// gains (ramped index by index unless asked to jump), filters and switches, eight analogue inputs
// with programmable gain and offset, four rear outputs, the digital output word, motor commands,
// lock-in detection, versions and its 16-line display. Set commands are written without waiting
// for a reply; only the questions read one. Without a link every command is skipped while the
// members still change. Inputs are 0 to 7 here and 1 to 8 on the wire.
class CTessarel : public CElectronics
{
public:
    // Reads the rear outputs and the inputs from the main settings file; no link yet.
    CTessarel();
    // Stores the rear outputs and the inputs, and releases a link still held; sends nothing.
    ~CTessarel() override;

    // Whether the unit answers on a serial port, and its lock-in boards; leaves the high voltage
    // off and the gains at 0. Either pointer may be null.
    static BOOL Detect(BOOL* pbAtLeastOneLockIn, BOOL* pbTwoLockIns);

    void ApplyRearBNC() override;
    // Connects the link (port, speed, firmware), then runs the common start-up and brings the
    // inputs to their stored state.
    void Initialize(const ActiveScanner_t* pScanner) override;
    void ShowStartupText() override;
    void ShowShutdownText() override;
    void ReadVersion() override;
    int SetXGain(int iIndex, bool bDirect, bool bForce) override;
    int SetYGain(int iIndex, bool bDirect, bool bForce) override;
    int SetZGain(int iIndex, bool bUpdateFeedback, bool bForce) override;
    void SetBiasSwitch(bool bOn) override;
    void SetXYFilter(int iValue, bool bSend) override;
    void SetZFilter(int iValue, bool bSend) override;
    // Also the board's laser line (digital signal 26), written at once unless bDeferred.
    void SetLaser(bool bOn, bool bDeferred, bool bPost) override;
    bool SetHardwareZOffset(bool bOn) override;
    void SetDigitalSignalBit(int iBit, bool bOn) override;
    void SetDigitalOutputs(int iWord) override;
    void SetHighVoltageOn(bool bOn) override;
    // High voltage off, lock-in boards deleted, link released.
    void Close() override;
    // 1.0 outside 0 .. 7.
    double GetInputGain(int iInput) const override;
    void SetInputGain(int iInput, double lfFactor) override;
    void SetFeedbackInputGain(double lfFactor) override;
    void DetectLockIns() override;
    bool IsSecureButtonPressed() override;
    // Waits iWaitMs after the command, link or not.
    void SendMotorCommand(const CString& strCommand, int iWaitMs) override;
    bool QueryMotor(const CString& strCommand, CString& strReply) override;
    void SetZPolarity(int iSign) override;
    CString GetModelName() override { return ELECTRONICS_NAME_TESSAREL; }
    CCommonLockIn* CreateLockIn(int iIndex) override;

    // Rear output A to D: the source code, sent with bSend once the acquisition document exists.
    void SetBNCA(int iCode, bool bSend) { SetBNC(0, iCode, bSend); }
    void SetBNCB(int iCode, bool bSend) { SetBNC(1, iCode, bSend); }
    void SetBNCC(int iCode, bool bSend) { SetBNC(2, iCode, bSend); }
    void SetBNCD(int iCode, bool bSend) { SetBNC(3, iCode, bSend); }
    // Output 0 to 3 (A to D); 0 for another.
    int GetBNC(int iOutput) const;

    // Codes outside their range or inputs outside 0 .. 7 are refused: a log line, nothing sent,
    // the member kept.
    void SetInputOffsetCode(int iInput, int iCode);
    void SetInputGainCode(int iInput, int iCode);
    void SetInputOffset(int iInput, double lfVolts);
    // 2048 outside 0 .. 7.
    int GetInputOffsetCode(int iInput) const;
    int GetInputGainCode(int iInput) const;
    // Volts; 0 outside 0 .. 7.
    double GetInputOffset(int iInput) const;

    void ReadSoftwareVersion();
    void ReadHardwareVersion();
    void ReadSerialNumber();

    static int GetMinInputGainCode() { return 17; }
    static int GetMaxInputGainCode() { return 255; }
    static int GetMaxInputOffsetCode() { return 4095; }
    static double GetMinInputGain();
    static double GetMaxInputGain();
    static double GetMinInputOffset();
    static double GetMaxInputOffset();
    // The value of the nearest valid code.
    static double RoundInputOffset(double lfVolts);
    static double RoundInputGain(double lfFactor);
    // The gains of the codes from iFirstCode to the largest, in order.
    static std::vector<double> GetInputGainList(int iFirstCode);

    void LoadInputSettings();
    void SaveBNCSelection();
    // Closes an earlier link first.
    void CreateSerialDevice();
    void ReleaseSerialDevice();
    CSerialDevice* GetSerialDevice() const { return m_pSerialDevice; }

    // A text command without reply; without a link FALSE and nothing sent. With a query the
    // command is repeated until the unit answers it with the expected text (see
    // CSerialPortManager::Envia).
    bool SendCommand(const CString& strCommand);
    bool SendCommand(const CString& strCommand, const CString& strQuery, const CString& strExpected);
    // A question and its answer, retried; without a link false and the reply untouched.
    virtual bool AskCommand(const CString& strCommand, CString& strReply);

protected:
    // The start-up once the link is made (or skipped).
    void RunStartup(const ActiveScanner_t* pScanner);
    // Line 0 to 15 of the display: ":" becomes a blank, the text is filled to 25 characters.
    void WriteDisplayLine(int iLine, const CString& strText);
    void ClearDisplay();

    CSerialDevice* m_pSerialDevice = nullptr;
    std::atomic<int> m_aiBNC[4] = {};
    std::atomic<int> m_aiInputOffsetCode[TESSAREL_INPUTS] = {};
    std::atomic<int> m_aiInputGainCode[TESSAREL_INPUTS] = {};

private:
    struct GainAxis_t;
    // The X or Y gain, jumping or ramping, with the display lines; under the link's lock.
    int SetXYAxisGain(const GainAxis_t& axis, int iIndex, bool bDirect, bool bForce);
    // Sends the command once per index from iOld (excluded) to iNew and gives the index the unit
    // took last: iNew, or, when a command failed on an open link, the one before it (logged).
    // Without an open link every command is skipped and the ramp counts as done.
    int RampGain(const char* pszCommand, int iOld, int iNew);
    void ShowGainLine(int iLine, const char* pszFormat, int iIndex);
    void SetBNC(int iOutput, int iCode, bool bSend);
    // The acquisition frame holds its document: the filters and outputs may go to the unit.
    static bool IsDocumentReady();
};
