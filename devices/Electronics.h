#pragma once

#include <atomic>
#include <memory>

#include "devices/BaseMultipleMotor.h"
#include "devices/CommonLockIn.h"
#include "devices/EnvironmentData.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDump;
struct ActiveScanner_t;

inline constexpr int ELECTRONICS_MAX_LOCK_INS = 2;

// The models the factory can make.
enum _eElectronicsModel
{
    ELECTRONICS_MODEL_SIMULATION = 0,
    ELECTRONICS_MODEL_TESSAREL = 1,
    ELECTRONICS_MODEL_AMPLIQ = 2
};

// The factory's error codes.
inline constexpr int ELECTRONICS_ERROR_NONE = 0;
inline constexpr int ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND = 2;
inline constexpr int ELECTRONICS_ERROR_TESSAREL_NOT_FOUND = 3;

// The bits of the detection mask, by unit and lock-in boards found.
inline constexpr int ELECTRONICS_MASK_TESSAREL = 0x0E;
inline constexpr int ELECTRONICS_MASK_AMPLIQ = 0x70;

// The units found on the machine, as the detection mask; the factory asks it on every call.
using ElectronicsUnitsDetector = int (*)();
// Null restores the program's own detection.
void SetElectronicsUnitsDetector(ElectronicsUnitsDetector pDetector);
int DetectElectronicsUnits();

// The model names the units report.
inline constexpr const char* ELECTRONICS_NAME_TESSAREL = "Tessarel";
inline constexpr const char* ELECTRONICS_NAME_TESSAREL_SIM = "Tessarel (SIM)";
inline constexpr const char* ELECTRONICS_NAME_AMPLIQ = "Ampliq";
// The text-command unit, the simulated one included.
inline bool IsTessarelModel(const CString& strModel)
{
    return strModel == ELECTRONICS_NAME_TESSAREL || strModel == ELECTRONICS_NAME_TESSAREL_SIM;
}

// The one interface through which the acquisition drives the control unit: high-voltage gains,
// filters, switches and Z offset, digital outputs, lock-in boards, input gains, laser, SECURE
// button, motor commands. The base keeps the state all models share; the models talk to the
// hardware. Gains are indices 0 to 255, the gain value being index x 15 / 255 (17 is 1.0). Members
// that the user-interface and the acquisition threads share are atomic.
class CElectronics
{
public:
    CElectronics() = default;
    CElectronics(const CElectronics&) = delete;
    CElectronics& operator=(const CElectronics&) = delete;
    // Deletes the lock-in boards; sends nothing.
    virtual ~CElectronics();

    // The factory: detects the units and makes the one asked for, the first one found with
    // bAutomatic, else the simulated unit. The caller owns the result.
    static CElectronics* Create(int iModel, bool bAutomatic, int* piError, HWND hParent);
    static CString GetErrorText(int iCode);

    virtual void ApplyRearBNC() {}
    // A unit that watches its link starts asking when it goes silent.
    virtual void EnableConnectionWatch() {}
    // The unit stops posting its notifications to its window.
    virtual void DetachWindow() {}
    // Before the program ends: the unit lets go of its window and its board.
    virtual void Shutdown() {}
    virtual void OnAcquisitionStarted() {}
    virtual void OnAcquisitionFinishing() {}
    virtual void OnAcquisitionFinished() {}
    // The start-up common to all models; without a scanner the gain maxima stay.
    virtual void Initialize(const ActiveScanner_t* pScanner);
    virtual void ShowStartupText() {}
    virtual void ShowShutdownText() {}
    virtual void ReadVersion() {}
    // A dynamic board's unconfirmed command counts as done.
    virtual BOOL IsSimulation() const { return FALSE; }
    // No real unit: the start-up warns of simulation mode, and the serial layer asks each
    // question only once.
    virtual BOOL IsSimulatedUnit() const { return FALSE; }
    // The index clamped to 0 .. the axis' maximum and kept; the kept index.
    virtual int SetXGain(int iIndex, bool bDirect, bool bForce);
    virtual int SetYGain(int iIndex, bool bDirect, bool bForce);
    virtual int SetZGain(int iIndex, bool bUpdateFeedback, bool bForce);
    virtual void SetBiasSwitch(bool bOn) { m_bBiasSwitch = bOn; }
    // 1 "High bandwidth", 0 "Low noise".
    virtual void SetXYFilter(int iValue, bool /*bSend*/) { m_iXYFilter = iValue; }
    virtual void SetZFilter(int iValue, bool /*bSend*/) { m_iZFilter = iValue; }
    virtual void SetBiasFilter(int iValue, bool /*bSend*/) { m_iBiasFilter = iValue; }
    virtual void SetExtraFilter(int iValue, bool /*bSend*/) { m_iExtraFilter = iValue; }
    // Plays the laser's sound when the state changes and tells the panels, posted with bPost.
    virtual void SetLaser(bool bOn, bool bDeferred, bool bPost);
    // Off is refused while the scanner's Z range is not the full one; whether the state changed.
    virtual bool SetHardwareZOffset(bool bOn);
    // Bit (iBit mod 32) of the digital-signal word.
    virtual void SetDigitalSignalBit(int iBit, bool bOn);
    virtual void SetDigitalOutputs(int /*iWord*/) {}
    // 0 none, 1 first dynamic board, 2 second, 3 external.
    virtual void SetZModulation(int iSource) { m_iZModulation = iSource; }
    virtual void SetBiasModulation(int iSource) { m_iBiasModulation = iSource; }
    virtual void SetHighVoltageOn(bool /*bOn*/) {}
    // High voltage off, the lock-in boards deleted.
    virtual void Close();
    virtual bool ReadDigitalInput(int /*iIndex*/) { return false; }
    // Outputs "DAC0" and "DAC1", -10 to +10 V.
    virtual void SetDACOutput(int /*iIndex*/, double /*lfVolts*/) {}
    // The hardware gain of input 0 to 7.
    virtual double GetInputGain(int /*iInput*/) const { return 1.0; }
    virtual void SetInputGain(int /*iInput*/, double /*lfFactor*/) {}
    virtual void SetFeedbackInputGain(double /*lfFactor*/) {}
    // The models talk to their hardware here; the base is a unit that answers nothing: no
    // lock-in boards, no button, no motors, no name.
    // Marks the boards present with SetLockInPresent.
    virtual void DetectLockIns() {}
    virtual bool IsSecureButtonPressed() { return false; }
    virtual void SendMotorCommand(const CString& /*strCommand*/, int /*iWaitMs*/) {}
    virtual bool QueryMotor(const CString& /*strCommand*/, CString& /*strReply*/) { return false; }
    virtual void SetZPolarity(int /*iSign*/) {}
    virtual CString GetModelName() { return ""; }
    // Null while the board kinds are not built.
    virtual CCommonLockIn* CreateLockIn(int /*iIndex*/) { return nullptr; }
    // 0: the factory accepts the unit.
    virtual int Open() { return ELECTRONICS_ERROR_NONE; }

    void SetLockInPresent(int iIndex, bool bPresent);
    bool IsLockInPresent(int iIndex) const;
    // The bias monitor goes out on the alternate routing code; never under the heads
    // "NC-AFM Interface" and "UNISOKU", whose bias line is wired the usual way.
    bool IsBiasMonitorAlternate() const;
    void SetBiasMonitorAlternate(bool bAlternate) { m_bBiasMonitorAlternate = bAlternate; }
    // The boards reported present.
    int GetLockInCount() const;
    // Takes the board into slot iIndex (0 or 1) and marks it present; FALSE, and the board
    // deleted, for another slot.
    BOOL AddLockIn(int iIndex, std::unique_ptr<CCommonLockIn> pLockIn);
    // Null for a slot without a board.
    CCommonLockIn* GetLockIn(int iIndex) const;
    void InitializeLockIns();
    void ResetLockInInputRelays();
    // Bit 0 set switches the position detector off.
    void SetPositionDetectorPower(bool bOn);

    double GetXGainValue() const { return m_iXGain * 15.0 / 255.0; }
    double GetZGainValue() const { return m_iZGain * 15.0 / 255.0; }
    double GetMaxXGainValue() const { return m_iMaxXGain * 15.0 / 255.0; }
    double GetMaxZGainValue() const { return m_iMaxZGain * 15.0 / 255.0; }
    void SetMaxXYGainValue(double lfValue);
    void SetMaxZGainValue(double lfValue);
    // The gain value of the nearest index (ties up), or of the next one up with bUp.
    static double RoundGainValue(double lfValue, bool bUp);
    int GetXGain() const { return m_iXGain; }
    int GetYGain() const { return m_iYGain; }
    int GetZGain() const { return m_iZGain; }
    int GetMaxXGain() const { return m_iMaxXGain; }
    int GetMaxYGain() const { return m_iMaxYGain; }
    int GetMaxZGain() const { return m_iMaxZGain; }

    // Both axes under a wait cursor; the panels are told.
    void SetXYGainIndex(int iIndex, bool bDirect);
    void SetZGainIndex(int iIndex, bool bUpdateFeedback);
    // The gain value applied; the one in force when nothing changed.
    double SetXYGainValue(double lfValue, bool bDirect);
    // With bKeepTip the Z offset moves so that the tip stays where it is.
    double SetZGainValue(double lfValue, bool bKeepTip);
    // nm into the scan offsets and, in DAC units, to the board (applied now with bApplyNow).
    void SetZOffset(double lfNanometers, bool bApplyNow, bool bClamp, bool bApplyFlag, bool bNotify);
    // Volts of Z offset room at a Z gain value (negative: the current one).
    double GetMaxZOffsetVolts(double lfGain) const;
    int GetMaxZOffsetDAC() const;

    void EnableLaserControl(bool bEnabled);
    bool IsLaserOn() const { return m_bLaserOn; }
    bool IsLaserControlEnabled() const { return m_bLaserControlEnabled; }
    // The bias goes through the high-voltage switch.
    bool IsHighVoltageBiasActive() const;
    bool GetBiasSwitch() const { return m_bBiasSwitch; }
    bool IsHardwareZOffset() const { return m_bHardwareZOffset; }
    int GetDigitalSignals() const { return m_iDigitalSignals; }
    int GetXYFilter() const { return m_iXYFilter; }
    int GetZFilter() const { return m_iZFilter; }
    int GetBiasFilter() const { return m_iBiasFilter; }
    int GetExtraFilter() const { return m_iExtraFilter; }
    int GetZModulation() const { return m_iZModulation; }
    int GetBiasModulation() const { return m_iBiasModulation; }
    // The firmware the head needs, as a number and as the unit reports it (CR included).
    double GetRequiredFirmwareVersion() const;
    CString GetRequiredFirmwareText() const;
    CString GetVersionReport(bool bBulleted);
    CString GetSoftwareVersion() const { return m_strSoftwareVersion; }
    CString GetHardwareVersion() const { return m_strHardwareVersion; }
    int GetSerialNumber() const { return m_iSerialNumber; }

    static void ShowLaserCaution(const CString& strAction);
    void AskLaserOn(const CString& strAction);
    // Warns while the SECURE button is pressed: once a run with bOnce, until released with bRepeat.
    void WarnSecureButtonPressed(const CString& strAction, bool bOnce, bool bRepeat);
    // Digital output 17 low while an approach step runs.
    static void SetApproachSignal(bool bApproaching);
    // The lock-in boards' nodes under the parent node.
    void WriteDump(CDump* pDump, const CString& strParent) const;
    // The head's temperature and humidity sensors of the unit's motor hardware, held by the motor
    // driver of "Multiple Motor" and "Multiple Piezomotor" heads; null otherwise.
    CEnvironmentData* GetEnvironmentData() const
    {
        return m_pMotorDriver ? m_pMotorDriver->GetEnvironmentData() : nullptr;
    }
    // The driver of the head's several coarse motors, made at start-up; null for other heads.
    CBaseMultipleMotor* GetMotorDriver() const { return m_pMotorDriver.get(); }
    // The driver's stops and motor selection; nothing without a driver.
    void StopMotorDriver();
    void StopAllMotors();
    void SendMotorSelection(const int (&tiZDirections)[CBaseMultipleMotor::Z_MOTORS], int iXDirection,
                            int iYDirection);

protected:
    CCommonLockIn* m_tpLockIns[ELECTRONICS_MAX_LOCK_INS] = {};
    std::atomic<bool> m_bLaserOn{false};
    std::atomic<bool> m_bLaserControlEnabled{true};
    std::atomic<int> m_iXGain{0};
    std::atomic<int> m_iYGain{0};
    std::atomic<int> m_iZGain{0};
    std::atomic<int> m_iDigitalSignals{0};
    CString m_strSoftwareVersion;
    CString m_strHardwareVersion;
    std::atomic<int> m_iSerialNumber{0};
    std::atomic<int> m_iZModulation{0};
    std::atomic<int> m_iBiasModulation{0};
    std::atomic<int> m_iXYFilter{0};
    std::atomic<int> m_iZFilter{0};
    std::atomic<int> m_iBiasFilter{0};
    std::atomic<int> m_iExtraFilter{0};
    std::atomic<bool> m_bBiasSwitch{false};
    // Until piezo settings say otherwise, the full range.
    std::atomic<int> m_iMaxXGain{255};
    std::atomic<int> m_iMaxYGain{255};
    std::atomic<int> m_iMaxZGain{255};
    std::atomic<bool> m_bHardwareZOffset{false};
    // Nothing written yet.
    std::atomic<int> m_iLastZOffsetDAC{-12345678};
    std::atomic<bool> m_bLockInPresent[ELECTRONICS_MAX_LOCK_INS] = {};
    std::atomic<bool> m_bBiasMonitorAlternate{false};

private:
    std::unique_ptr<CBaseMultipleMotor> m_pMotorDriver;
    // Deletes the boards and clears their slots.
    void DeleteLockIns();
    static int ClampGain(int iIndex, int iMaximum);
};
