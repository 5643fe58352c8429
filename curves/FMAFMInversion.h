#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "foundation/CommonThread.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;
class CImageSpectroscopyImaging;
class CImageSTM;

// The work record of one inversion: the parameters as typed, then one array of iCount values per
// raw input, calibrated quantity and result (backward ones only with bBothDirections, amplitude
// ones only with bHasAmplitude, excitation ones only with bHasExcitation).
struct FMAFMInversionData_t
{
    bool bBothDirections = false;
    bool bHasAmplitude = false;
    bool bHasExcitation = false;
    int iCount = 0;
    double lfZCalibration = 0.0;
    double lfFMSensitivity = 0.0;
    double lfResonantFrequency = 0.0;
    double lfSpringConstant = 0.0;
    double lfFreeAmplitude = 0.0;
    double lfAmplitudeCalibration = 0.0;
    double lfQ = 0.0;
    double lfFreeExcitation = 0.0;
    // Takes the excitation input's values to volts (curves: from their Y unit).
    double lfExcitationToVolts = 1.0;

    std::vector<double> freqShiftX, freqShiftForward, freqShiftBackward;
    std::vector<double> amplitudeX, amplitudeForward, amplitudeBackward;
    std::vector<double> excitationX, excitationForward, excitationBackward;
    std::vector<double> z, u;
    std::vector<double> deltaFForward, deltaFBackward;
    std::vector<double> aForward, aBackward;
    std::vector<double> scaledExcitationForward, scaledExcitationBackward;
    std::vector<double> dissipationForward, dissipationBackward;
    std::vector<double> forceForward, forceBackward;
    std::vector<double> gammaForward, gammaBackward;
    std::vector<double> effectiveDistanceForward, effectiveDistanceBackward;
    // Why Compute refused the ramp; null while it did not.
    const char* pszRefusal = nullptr;
    // Scratch of ComputeForce.
    std::vector<double> omega, omegaDerivative, endTerm, integrand;
};

// Frequency-modulation AFM data against Z turned into frequency shift, amplitude, dissipation,
// force and normalised frequency shift. One ramp at a time: the lines of a curve on the calling
// thread, the columns of a 3D-mode image or the pixels of a spectroscopy map on the worker thread
// "FM-AFM Inversion Procedure". The
// parameters are members that the dialog's edits bind; the outputs replace the previous ones only
// when a computation ends. The inversion dialog derives from it and shows the outputs.
class CFMAFMInversion
{
public:
    static constexpr const char* THREAD_NAME = "FM-AFM Inversion Procedure";
    static constexpr int OUTPUT_SLOTS = 6;
    static constexpr int SLOT_FREQUENCY_SHIFT = 0;
    static constexpr int SLOT_AMPLITUDE = 1;
    static constexpr int SLOT_DISSIPATION = 2;
    static constexpr int SLOT_FORCE = 3;
    static constexpr int SLOT_NORMALIZED_FREQUENCY_SHIFT = 4;
    static constexpr int SLOT_FORCE_VS_EFFECTIVE_DISTANCE = 5;
    // WM_PROGRESS_IN_STATUS codes the worker posts.
    static constexpr WPARAM PROGRESS_STEP = 1;
    static constexpr WPARAM PROGRESS_END = 2;
    static constexpr WPARAM PROGRESS_REDRAW_OUTPUT = 3;
    // Why a computation gave nothing, as the user is told.
    static constexpr const char* REFUSAL_POINTS = "The ramps have fewer than 3 points.";
    static constexpr const char* REFUSAL_FREQUENCY = "The resonant frequency must be above 0 Hz.";
    static constexpr const char* REFUSAL_EXCITATION = "With an excitation signal, neither the Q value nor "
                                                      "the excitation signal at free oscillation may be 0.";
    static constexpr const char* REFUSAL_REPEATED = "A ramp passes twice through the same Z position.";
    static constexpr const char* REFUSAL_NOT_FINITE = "The parameters give results that are not numbers.";
    static constexpr const char* REFUSAL_INPUTS = "The inputs are not ramps of the same size.";
    static constexpr const char* REFUSAL_MEMORY = "No enough memory!";

    // The input is copied; a curve copy is prepared for the dialog's previews.
    CFMAFMInversion(const CGraph* pInput, bool bMultipleMode);
    CFMAFMInversion(const CFMAFMInversion&) = delete;
    CFMAFMInversion& operator=(const CFMAFMInversion&) = delete;
    virtual ~CFMAFMInversion();

    // A further curve of the multiple mode (not owned); the first one is the main input's own.
    void AddCurve(CGraph* pGraph);
    // The outputs of every further curve after the first, in order, computed with one record of the
    // main input's size; curves of another size or kind are skipped with a log line.
    std::vector<std::unique_ptr<CCurve>> InvertExtraCurves();

    // A copy of any graph the inversion reads or writes (maps included); null without memory.
    static CGraph* CopyGraph(const CGraph* pGraph);
    // Copies of the chosen inputs (null clears); a curve copy is prepared for display.
    void SetAmplitudeInput(const CGraph* pGraph);
    void SetExcitationInput(const CGraph* pGraph);
    CGraph* GetInput() const { return m_pInput.get(); }
    CGraph* GetAmplitudeInput() const { return m_pAmplitudeInput.get(); }
    CGraph* GetExcitationInput() const { return m_pExcitationInput.get(); }
    // The output of a slot, or null; not while a worker runs.
    CGraph* GetOutput(int iSlot);
    // Whether the slot's switch is on and its inputs are present.
    bool HasOutput(int iSlot) const;

    // The three flags, the count and the parameters as typed.
    void FillParameters(FMAFMInversionData_t* pData, int iCount) const;
    // FALSE, the arrays freed, without memory.
    static BOOL AllocateArrays(FMAFMInversionData_t* pData);
    static void FreeArrays(FMAFMInversionData_t* pData);
    // Line 0 (and line 1 when both) of the curve; FALSE when it has fewer points or lines.
    static BOOL ReadCurveLines(double* pX, double* pY, double* pYBack, bool bBoth, int iCount,
                               const CCurve* pCurve);
    // The rows' Y positions and the column's values, each times its factor; FALSE outside the image.
    static BOOL ReadImageColumn(double* pX, double* pY, int column, CImageSTM* pImage, int iCount,
                                double lfXFactor, double lfYFactor);
    // The ramp (times its factor) and the forward values of the pixel (times theirs); FALSE outside the map.
    static BOOL ReadSpectroscopyPixel(double* pX, double* pY, int row, int column,
                                      const CImageSpectroscopyImaging* pMap, int iCount, double lfXFactor,
                                      double lfYFactor, const double* pRamp);
    static void CalibrateInputs(FMAFMInversionData_t* pData);
    // Sader-Jarvis inversion of one direction's frequency shift into force (nN).
    static void ComputeForce(FMAFMInversionData_t* pData, const double* pDeltaF, double* pForce);
    // Calibration then force; FALSE (logged, nothing kept) for a ramp that cannot be inverted.
    static BOOL Compute(FMAFMInversionData_t* pData);
    // New curves of the existing slots (null elsewhere), owned by the caller.
    void CreateOutputCurves(const FMAFMInversionData_t* pData, CCurve** ppOutputs) const;
    // The curve driver; FALSE when the curve cannot be inverted (the outputs stay).
    BOOL InvertCurve(CCurve* pCurve);
    // The worker's drivers: FALSE when stopped or refused, the outputs unchanged.
    bool InvertImage();
    bool InvertSpectroscopyImaging();
    // Kind "curve in dialogs", left text at 90 degrees, left and bottom scales Max-Min.
    static void PrepareCurveDisplay(CCurve* pCurve);

    // Computes a curve at once, or starts the worker for an image; FALSE when nothing started.
    BOOL RunInversion(bool bCloseAfter);
    bool IsRunning();
    // Why the last computation that ended gave nothing; null after one that gave its outputs.
    const char* GetRefusal() const { return m_pszRefusal; }
    // Asks the worker to end and waits for it (bounded); its partial outputs are dropped.
    BOOL StopInversion();
    // Where the worker posts its progress; may stay null.
    void SetNotifyWindow(HWND hWnd) { m_hNotifyWindow = hWnd; }

    // Parameters as typed in the edits.
    double m_lfZPiezoCalibration = 1.0;
    double m_lfFMSensitivity = 1.0;
    double m_lfResonantFrequency = 0.0;
    double m_lfSpringConstant = 0.0;
    double m_lfFreeAmplitude = 0.0;
    double m_lfAmplitudeCalibration = 1.0;
    double m_lfQValue = 0.0;
    double m_lfFreeExcitation = 0.0;
    bool m_bOutputs[OUTPUT_SLOTS] = {true, true, true, true, true, true};
    std::atomic<bool> m_bDirty{true};
    std::atomic<bool> m_bCloseAfter{false};
    bool m_bMultipleMode = false;

protected:
    // Called with every slot's new output (null for none) while all previews are locked, before
    // the previous output is deleted: a preview showing it must take the new one now. Any thread.
    virtual void OnOutputReplaced(int /*iSlot*/, CGraph* /*pOutput*/) {}

private:
    static UINT WorkerFunction(CCommonThread* pThread);
    void Post(WPARAM wParam, LPARAM lParam) const;
    // Replaces the outputs, deleting the previous ones; the previews are told to redraw.
    void ReplaceOutputs(std::unique_ptr<CGraph>* pOutputs);
    // Slot availability for an input kind.
    bool HasOutputFor(int iSlot, bool bCurveInput) const;

    HWND m_hNotifyWindow = nullptr;
    std::atomic<const char*> m_pszRefusal{nullptr};
    std::unique_ptr<CGraph> m_pInput;
    std::unique_ptr<CGraph> m_pAmplitudeInput;
    std::unique_ptr<CGraph> m_pExcitationInput;
    CRITICAL_SECTION m_csOutputs;
    std::unique_ptr<CGraph> m_pOutputs[OUTPUT_SLOTS];
    std::vector<CGraph*> m_arrExtraCurves;
    CCommonThread m_thread{THREAD_NAME};
};
