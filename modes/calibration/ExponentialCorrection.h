#pragma once

#include <functional>
#include <vector>

class CImageSTM;

// The creep constants C and I of the scanner's fast axis from one calibration image. Along a line
// the scanner lags behind where it should be; the lag grows by I and relaxes by the fraction C at
// every sample (both per DAC unit of travel) and changes sign when the scan turns. The measured
// position curve, fitted by a parabola, is corrected by the lag of each (C, I) of a grid, and the
// pair that leaves the straightest curve wins; the grid is refined around it pass after pass. Runs
// on the calibration dialog's worker and touches no window: it reports through its notice.
class CExponentialCorrection
{
public:
    // The notice codes: one refinement pass ended; a pass found a finite best (C, I).
    static constexpr int NOTICE_PASS = 1;
    static constexpr int NOTICE_RESULT = 4;
    static constexpr int MAX_PASSES = 25;
    // The error of a (C, I) whose lag does not stay finite.
    static constexpr double WORST_ERROR = 1.7976931348623157e308;

    using Notice = std::function<void(int iCode, double lfC, double lfI)>;
    using StopRequested = std::function<bool()>;

    // Init, TabulateParabola, then Fit unless a stop was asked for. Nothing is fitted (and nothing told)
    // when Init finds no points or fewer than two samples a line.
    void Run(const CImageSTM& image, const StopRequested& stop, const Notice& notice);

    // The positions from an image without a centre map: the mean of every column (rows when the
    // image is turned by 90 or 270 degrees) against where it should be, in DAC units. False when
    // the image gives no points, fewer than two samples a line or no finite scan size.
    bool Init(const CImageSTM& image);
    // The profile to fit: the scan size in DAC units, the samples of one line (the table's length)
    // and the points' nominal and measured positions.
    void SetProfile(double lfScanSize, int nSamples, std::vector<double> arrNominal,
                    std::vector<double> arrMeasured);
    // The parabola through the points, sampled on the line's grid: the abscissae run from
    // -size / 2 by size / m as a running sum (the last lies one step short of +size / 2). A grid of
    // no sample writes nothing; one of a single sample holds -size / 2 and the step size.
    void TabulateParabola();
    // The mean squared distance of the corrected curve from its regression line; WORST_ERROR when
    // the lag is not finite (C = 0 among others).
    double ComputeError(double lfC, double lfI);
    // Passes over a refined grid until MAX_PASSES or a stop.
    void Fit(const StopRequested& stop, const Notice& notice);

    // Index x (fractional, extrapolated outside 0 .. n - 1) of n samples onto -size / 2 .. size / 2;
    // 0 for fewer than two samples, where no position is defined.
    double IndexToPosition(double x, int n) const;
    // pOutput[i] = pInput[i] + y[i] - s for the incoming state s, with y[0] = -s and
    // y[i] = (1 - C dt) y[i - 1] + I dt: the lag of a line that starts at -s. The state leaves
    // holding the last y. Nothing is written for n < 1.
    static void AddExponentialAccumulation(double lfC, double lfI, double lfDt, int n, const double* pInput,
                                           double* pOutput, double& lfState);

    int GetPointCount() const { return static_cast<int>(m_arrNominal.size()); }
    int GetSampleCount() const { return static_cast<int>(m_arrTime.size()); }
    double GetScanSize() const { return m_lfScanSize; }
    double GetBestC() const { return m_lfBestC; }
    double GetBestI() const { return m_lfBestI; }
    double GetBestError() const { return m_lfBestError; }
    const std::vector<double>& GetNominal() const { return m_arrNominal; }
    const std::vector<double>& GetMeasured() const { return m_arrMeasured; }
    const std::vector<double>& GetTableAbscissae() const { return m_arrTime; }
    const std::vector<double>& GetTableValues() const { return m_arrShape; }
    double GetTableStep() const { return m_lfStep; }

private:
    // One pass over C in [lfMinC, lfMaxC] by lfStepC and I in [lfMinI, lfMaxI] by lfStepI; the
    // pass's best replaces the best kept only when strictly smaller.
    void SearchGrid(double lfMinC, double lfMaxC, double lfStepC, double lfMinI, double lfMaxI,
                    double lfStepI, const StopRequested& stop);
    // The steady lag at the end of a line; false when it does not stay finite.
    bool SteadyLag(double lfC, double lfI, double* pLag) const;

    std::vector<double> m_arrNominal;
    std::vector<double> m_arrMeasured;
    double m_lfScanSize = 0.0;
    std::vector<double> m_arrTime;
    std::vector<double> m_arrShape;
    std::vector<double> m_arrCorrected;
    std::vector<double> m_arrFitted;
    double m_lfStep = 0.0;
    double m_lfBestC = 0.0;
    double m_lfBestI = 0.0;
    double m_lfBestError = 0.0;
    bool m_bXForward = true;
    bool m_bYUp = true;
};

// The sum of (a[i] - b[i])^2 in index order, over n; 0 for n < 1.
double MeanSquaredDifference(const double* a, const double* b, int n);
