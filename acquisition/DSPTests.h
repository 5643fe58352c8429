#pragma once

#include <memory>

#include "foundation/Measure.h"
#include "platform/ui/Object.h"
#include "platform/win/String.h"

class CCurve;
class CDateTime;

// The host side of the board's analog channel tests: the firmware drives an output and records an
// input, and the recorded curve is judged here. Each test saves what it recorded (and derived) as
// native curve files in a dated folder of the private temporary folder. Without the acquisition
// document's mailbox and microscope object a test sends nothing and gives its neutral value.
class CDSPTests : public CObject
{
public:
    // Points of the ramp, of the step and of the digital loop-back.
    static constexpr int RAMP_POINTS = 16384;
    static constexpr int STEP_POINTS = 8192;
    static constexpr int DIGITAL_POINTS = 256;
    // The ramp's noise when the user keeps the feedback on.
    static constexpr double RAMP_REFUSED = 1.7976931348623157e308;

    CDSPTests();
    ~CDSPTests() override;
    CDSPTests(const CDSPTests&) = delete;
    CDSPTests& operator=(const CDSPTests&) = delete;
    const char* GetRuntimeClassName() const override { return "CDSPTests"; }

    // The largest deviation (mV) of the recorded ramp from its fitted line, with its slope and its
    // intercept (mV); 0 when nothing was recorded (gain and offset then untouched), RAMP_REFUSED
    // when the feedback question was answered No.
    double RunRampTest(int iInputChannel, int iOutputChannel, double* pGain, double* pOffset,
                       const CString& name, bool bStopThread, int iStart, int iEnd);
    // The cut-off frequency of the path at the threshold (% of the step), normalised; (0, "a.u.")
    // without the acquisition objects, (0, "Hz") when no step came.
    CMeasure RunStepTest(int iInputChannel, int iOutputChannel, double lfThreshold, double lfFrequency,
                         bool bStopThread, const CString& prefix);
    // Point i of the loop-back reads i for every point.
    bool RunDigitalSignalsTest(const CString& name, bool bStopThread);
    // False when the user refused to switch the Z feedback off.
    bool ConfirmFeedbackOff();

    // Setting it (either way) starts a new time-stamped folder for the next file.
    void SetSameFolder(bool bSameFolder);
    CString GetTestFolder();
    CString GetTestFolder(const CDateTime& now);
    // The folder is made (hidden) when missing; the name must be a plain file name.
    BOOL SaveCurve(CCurve* pCurve, const CString& fileName);

    const CCurve* GetRampCurve() const { return m_pRampCurve.get(); }
    const CCurve* GetFitCurve() const { return m_pFitCurve.get(); }

    // The kept middle of a ramp whose ends saturate: from the first point that differs from the
    // first by more than the tolerance to the last that differs so from the last. Null when no
    // curve could be made.
    static std::unique_ptr<CCurve> TrimSaturation(const CCurve* pCurve, double lfTolerance);
    static std::unique_ptr<CCurve> MakeLine(double lfX0, double lfX1, double lfGain, double lfOffset,
                                            int iPoints);
    // The amplitude gain (%) against frequency of a step from high to low, taken as half a square
    // wave; null for a flat step or one without extent.
    static std::unique_ptr<CCurve> StepToFrequencyResponse(const CCurve* pStep);
    // The X at which the response falls to the threshold, interpolated.
    static CMeasure FindCutOff(const CCurve* pResponse, double lfThreshold);

private:
    bool m_bDontAskFeedback = false;
    bool m_bSameFolder = false;
    CString m_strFolder;
    std::unique_ptr<CCurve> m_pFitCurve;
    std::unique_ptr<CCurve> m_pRampCurve;
};
