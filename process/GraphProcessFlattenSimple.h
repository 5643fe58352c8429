#pragma once

#include "process/GraphProcess.h"

class CImageSTM;

// The subtract types of the flatten family: what is fitted to the used points of each line.
enum _eFlattenSubtract : int
{
    FLATTEN_SUBTRACT_OFFSET = 0,
    FLATTEN_SUBTRACT_LINE = 1,
    FLATTEN_SUBTRACT_PARABOLA = 2
};

// The lines of a flatten: the rows of the matrix, or its columns.
enum _eFlattenDirection : int
{
    FLATTEN_DIRECTION_ROWS = 0,
    FLATTEN_DIRECTION_COLUMNS = 1
};

// "Simple Flatten" and the body of the whole flatten family: each line (a row or a column) gets a
// fit of its used points subtracted from all its points. Which points a line uses is a mask image
// that FitLine fills, a point being used when its mask value is exactly 1.0; here every point is.
// Output 0 is the flattened image, output 1 the mask (0 and 1, Z amplitude 1).
class CGraphProcessFlattenSimple : public CGraphProcess
{
public:
    CGraphProcessFlattenSimple(int iSubtractType, int iDirection);
    explicit CGraphProcessFlattenSimple(const CGraphProcessFlattenSimple* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessFlattenSimple"; }
    CString GetName() const override { return "Simple Flatten"; }
    CGraphProcess* CreateClone() const override { return new CGraphProcessFlattenSimple(this); }
    void Process(CGraphProcessContextInterface* pContext) override;

    // Fills the mask (a copy of the input); a result code, 0 when the fit may go on.
    virtual int FitLine(CImageSTM* pInput, CImageSTM* pMask, CGraphProcessContextInterface* pContext);
    // For each line in the process's direction: output = input - the fit of the line's used
    // points, by the subtract type (a line without a used point is fitted on all its points, which
    // the mask then marks). 3 without an input, output or mask of the input's size.
    int SubtractLineFits(int iSubtractType, const CImageSTM* pInput, CImageSTM* pOutput,
                         CImageSTM* pMask) const;

    int GetSubtractType() const { return m_iSubtractType; }
    int GetDirection() const { return m_iDirection; }

protected:
    int m_iSubtractType;
    int m_iDirection;
};
