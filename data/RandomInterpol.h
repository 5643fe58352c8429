#pragma once

#include <vector>

class CImageSTM;

// Grids scattered samples (x, y, z): each sample spreads its value over the grid cells within 4
// cells of it with the weight exp(-5 d^2), d in cells, and every cell no sample reached takes the
// mean of its nearest reached cells, weighted the same way relative to the nearest of them. The
// grid holds about one cell per sample with the samples' aspect, or the size the caller gives.
class CRandomInterpol
{
public:
    // The largest grid side, chosen or given.
    static constexpr int MAX_SIDE = 8192;
    // How far a sample spreads, in cells.
    static constexpr int SPREAD = 4;
    static constexpr double WEIGHT_EXPONENT = 5.0;

    CRandomInterpol() = default;
    CRandomInterpol(const CRandomInterpol&) = delete;
    CRandomInterpol& operator=(const CRandomInterpol&) = delete;
    virtual ~CRandomInterpol() = default;

    // Copies the n samples; false without memory or for null arrays.
    bool SetPoints(const double* pX, const double* pY, const double* pZ, int n);
    // Computes the grid: rows and columns replace the automatic size when both differ from -1.
    // False, with a log line and no grid, without samples, for samples on one line (zero x or y
    // range), for a size outside 1 .. MAX_SIDE or without memory.
    bool Interpolate(bool bShowProgress, int rows, int columns);
    // Sizes the image to the grid and writes it in, grid column 0 (the smallest x) in the image's
    // last column; the limits are refreshed. Nothing without a grid.
    void ToImage(CImageSTM* pImage) const;

    int GetColumns() const { return m_iColumns; }
    int GetRows() const { return m_iRows; }
    // The value of grid cell (column j, row i).
    double GetValue(int j, int i) const { return m_ppValues[Cell(j, i)]; }
    double GetXMin() const { return m_lfXMin; }
    double GetXMax() const { return m_lfXMax; }
    double GetYMin() const { return m_lfYMin; }
    double GetYMax() const { return m_lfYMax; }

private:
    std::size_t Cell(int j, int i) const { return static_cast<std::size_t>(j) * m_iRows + i; }
    void Splat(int k);
    // The weighted mean of the nearest reached cells around an empty one, nearestDistance cells
    // (Chebyshev) from the nearest of them.
    void FillEmptyCell(int j, int i, int nearestDistance);

    std::vector<double> m_pX;
    std::vector<double> m_pY;
    std::vector<double> m_pZ;
    int m_iPoints = 0;
    int m_iColumns = 0;
    int m_iRows = 0;
    double m_lfXRange = 0.0;
    double m_lfXMax = 0.0;
    double m_lfXMin = 0.0;
    double m_lfYRange = 0.0;
    double m_lfYMax = 0.0;
    double m_lfYMin = 0.0;
    // Per cell, column by column: the sum of weights (-1 for a cell filled from its neighbours),
    // and the weighted sum, then the value.
    std::vector<double> m_ppWeights;
    std::vector<double> m_ppValues;
};
