#pragma once

#include "platform/win/Array.h"
#include "process/GraphProcess.h"

// One block of spoiled lines: matrix rows from the first (row 0 the first stored row) and, within
// them, the columns to repair; either set to zero or blended from the rows around the block.
struct _RemoveLinesInfo_t
{
    int iFirstRow = 0;
    int iNumRows = 1;
    int iFirstColumn = 0;
    int iNumColumns = 0;
    BOOL bAverage = TRUE;
};

// "Remove Lines": applies an ordered list of blocks to a copy of an image; blocks that do not fit
// the image are skipped.
class CGraphProcessRemoveLines : public CGraphProcess
{
public:
    static constexpr const char* NAME = "Remove Lines";

    explicit CGraphProcessRemoveLines(const CArray<_RemoveLinesInfo_t>& arrLines);
    explicit CGraphProcessRemoveLines(const CGraphProcessRemoveLines* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessRemoveLines"; }
    CString GetName() const override { return NAME; }
    CGraphProcess* CreateClone() const override;
    // 2 without input, 1 for anything but an image, 4 when stopped.
    void Process(CGraphProcessContextInterface* pContext) override;

    CArray<_RemoveLinesInfo_t> m_arrLines;
};
