#pragma once

#include <atomic>
#include <memory>

#include "devices/SerialDevice.h"
#include "devices/TemperatureController.h"
#include "foundation/StringsArray.h"
#include "platform/win/String.h"

class CMinichillerRegulator;
class CSerialDeviceDetectionInfo;

inline constexpr char MINICHILLER_SOURCE_NAME[] = "Minichiller";

// A circulating chiller with its own temperature controller on a serial line, in its ASCII frame
// protocol: it is identified by its model text, reads the bath temperature and the set point,
// takes new set points and reports its set-point range. Its host regulator can move the set point
// until a chosen sample temperature reaches a desired one. Its polling thread reads the bath
// temperature; the GUI thread writes set points; each exchange holds the device's mutex.
class CMinichiller : public CTemperatureController, public CSerialDevice
{
public:
    // Identifies the chiller at the port of the serial-device manager's record when that says it
    // was found; an identified chiller then reads its values and range and the stored settings
    // (sending the stored set point) and switches its regulator on.
    CMinichiller();
    // Stops the polling; an identified chiller writes its settings back; the chiller is told the
    // host leaves.
    ~CMinichiller() override;

    // Opens the record's port and asks the model; false without a record or an answer.
    bool Identify(const CSerialDeviceDetectionInfo* pInfo, CString* pstrModel = nullptr);
    // One general exchange: the set point is sent when given; the reply's set point and bath
    // temperature go to the outputs (each may be null). True when a reply with a valid checksum
    // came, even one of another length, which changes nothing.
    bool SendGeneralCommand(bool bHasSetPoint, double lfSetPoint, char cMode, double* plfSetPoint,
                            double* plfBathTemperature);
    // One exchange of the limits command, asking only; the range goes to the outputs.
    bool SendLimitsCommand(double* plfLower, double* plfUpper);

    // The bath temperature, and the set point, read afresh; a failed exchange gives the stored one.
    double GetTemperature() override;
    double GetSetPoint() override;
    // Stored whether or not the chiller took it.
    void SetSetPoint(double lfDegrees) override;
    bool IsConnected() const override { return m_bIdentified; }
    // The acquisition frame's bar of the chiller, which registers its window here.
    HWND GetPanelWindow() override { return PanelWindow().hWnd; }
    static PanelWindowSlot_t& PanelWindow();

    // False while the range was not read.
    bool GetSetPointRange(double* plfLower, double* plfUpper) const;
    CString GetModelName() const { return m_strModel; }

    // The sources the sample temperature can be read from now, by name: the chiller always, then
    // the others that exist.
    CStringsArray GetOfferedSampleSources() const;
    // A name of a source that does not exist now, or an unknown one, selects the chiller itself.
    void SetSampleSource(const CString& strName);
    CString GetSampleSourceName() const { return m_strFeedbackInput; }
    // Looked up at each use, so that a source that went away is never read; null before a source
    // was selected or once the chosen one is gone.
    CTemperatureController* GetSampleSource();
    double GetSampleTemperature() const;

    CMinichillerRegulator* GetRegulator() const { return m_pRegulator.get(); }
    void SetFeedbackOn(bool bOn);
    bool IsFeedbackOn() const;
    // One step of the regulator, once per update notice, on the GUI thread.
    void RunSampleFeedback();

private:
    // One frame out and what came back within the reply wait, under the device's mutex; false when
    // nothing came.
    bool Exchange(char cCommand, const CString& strData, CString* pstrReply);
    void ReadSettings();
    void WriteSettings() const;

    std::unique_ptr<CMinichillerRegulator> m_pRegulator;
    CString m_strModel;
    bool m_bLimitsKnown = false;
    double m_lfLowerLimit = 0.0;
    double m_lfUpperLimit = 0.0;
    CString m_strFeedbackInput;
    std::atomic<bool> m_bIdentified{false};
};
