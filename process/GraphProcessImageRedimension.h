#pragma once

#include "process/GraphProcess.h"

struct ImageProcessArguments_t;
class CImageSTM;

// "Redimension" of an image: resampled to a new number of rows and columns over the same physical
// size, each output pixel interpolated at the input's fractional position (row i x rows / new
// rows, column j x columns / new columns).
class CGraphProcessImageRedimension : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Redimension";
    // The largest side the image view asks for; sizes outside 1 .. this record 3.
    static constexpr int MAX_SIDE = 8192;

    CGraphProcessImageRedimension(int rows, int columns) : m_iRows(rows), m_iColumns(columns) {}
    explicit CGraphProcessImageRedimension(const CGraphProcessImageRedimension* pOther)
        : CGraphProcess(pOther), m_iRows(pOther->m_iRows), m_iColumns(pOther->m_iColumns)
    {
    }
    ~CGraphProcessImageRedimension() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessImageRedimension"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // An input of one row or one column records 2.
    void Process(CGraphProcessContextInterface* pContext) override;

    int m_iRows;
    int m_iColumns;
};

// The arguments' first value is the new rows, the second the new columns.
CGraph* MakeImageRedimension(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress);
