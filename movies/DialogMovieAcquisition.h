#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"

class CNumericColorEdit;

// "Movie Acquisition": the number of frames of a movie, the delay between them, the drift
// correction between frames and the optional linear evolution of bias and set point from their
// present values to final ones. "Start Movie" writes them into the acquisition document's movie
// acquisition data, opens the progress dialog that records the frames and goes. The data keeps the
// values between runs, so the dialog opens with the last ones. Modeless, made and destroyed by the
// acquisition frame's ID_MOVIE_ACQUISITION. GUI thread only.
class CDialogMovieAcquisition : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Movie Acquisition";
    static constexpr int MAXIMUM_FRAMES = 5000;
    static constexpr int MAXIMUM_DELAY_MS = 1000;
    // Half of the board's DAC range, in DSP volts: the largest final set point.
    static constexpr double SET_POINT_LIMIT_DSP_VOLTS = 10.0;
    static constexpr const char* DRIFT_METHODS[] = {"OFF", "Correlate first frame",
                                                    "Correlate succesive frames"};

    explicit CDialogMovieAcquisition(CWnd* pParent = nullptr);
    ~CDialogMovieAcquisition() override;
    CDialogMovieAcquisition(const CDialogMovieAcquisition&) = delete;
    CDialogMovieAcquisition& operator=(const CDialogMovieAcquisition&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogMovieAcquisition"; }

    // The step per frame from the present value to the final one; 0 for a single frame.
    static double Increment(double lfPresent, double lfFinal, double lfFrames);
    // The set point unit of the scan bar ("V" without one).
    static CString GetSetPointUnit();
    // The scan bar's present set point in its unit.
    static double GetPresentSetPoint();
    // The scan's present bias, mV.
    static double GetPresentBias();

    // The scan bar switched its set point unit: limits, labels and value follow.
    void OnSetPointUnitChanged();

    CNumericColorEdit* GetFramesEdit() const { return m_pFrames.get(); }
    CNumericColorEdit* GetFinalBiasEdit() const { return m_pFinalBias.get(); }
    CNumericColorEdit* GetFinalSetPointEdit() const { return m_pFinalSetPoint.get(); }
    CNumericColorEdit* GetBiasIncrementEdit() const { return m_pBiasIncrement.get(); }
    CNumericColorEdit* GetSetPointIncrementEdit() const { return m_pSetPointIncrement.get(); }

    void OnButtonStart();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClose();
    void OnCheckParameterEvolution();
    void OnCheckEnableMaxDriftCorrection();
    void OnSelchangeComboXYDriftCorrection();
    void OnRadioFrameSynchronization(UINT nID);
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnScanParametersSent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void SetEvolutionEditable(bool bEditable);
    void SetMaxDriftEditable(bool bEditable);
    void SetSetPointLimits();
    void SetUnitLabels();
    void ComputeBiasIncrement();
    void ComputeSetPointIncrement();

    std::unique_ptr<CNumericColorEdit> m_pFrames;
    std::unique_ptr<CNumericColorEdit> m_pDelay;
    std::unique_ptr<CNumericColorEdit> m_pFinalBias;
    std::unique_ptr<CNumericColorEdit> m_pFinalSetPoint;
    std::unique_ptr<CNumericColorEdit> m_pBiasIncrement;
    std::unique_ptr<CNumericColorEdit> m_pSetPointIncrement;
    std::unique_ptr<CNumericColorEdit> m_pMaxDrift;
    CComboBox m_comboDrift;
    CString m_strUnit;
    bool m_bInitialised = false;
    // The change handler changes edits itself.
    static bool s_bInChange;
};
