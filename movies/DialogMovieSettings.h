#pragma once

#include <memory>

#include "controls/NumericEdit.h"
#include "shell/ZoltDialog.h"

class CImageMovie;

// "Movie Settings": the viewing speed in frames per second, kept as the delay between frames in
// milliseconds, and whether the palette spans each frame's or the whole movie's extremes. OK
// writes the palette choice into the movie; the caller takes the delay. GUI thread only.
class CDialogMovieSettings : public CZoltDialog
{
public:
    static constexpr double MAXIMUM_SPEED = 25.0;
    static constexpr double MINIMUM_SPEED = 0.01;

    CDialogMovieSettings(CImageMovie* pMovie, CWnd* pParent);
    ~CDialogMovieSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogMovieSettings"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    // A delay of 0 or less (a header may hold one) is 1 ms, the shortest the timer takes.
    void SetDelay(int iMilliseconds);
    int GetDelay() const { return m_iDelay; }
    double GetSpeed() const { return m_lfSpeed; }

protected:
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The speed within its limits, and the delay it gives.
    void TakeSpeed(double lfSpeed);

    CImageMovie* m_pMovie;
    double m_lfSpeed = 10.0;
    int m_iDelay = 100;
    std::unique_ptr<CNumericEdit> m_pEditSpeed;
};
