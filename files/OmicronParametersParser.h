#pragma once

class CCommonStreamInterface;
class CGraph;
class CImageSTM;

// The separate parser of Omicron parameters files and of MPAR and MPPC files: it loads the file
// with its count and then builds item by item.
class COmicronParametersParser
{
public:
    // Statuses of a built item.
    static constexpr int STATUS_POINT_SPECTROSCOPY = 141;
    static constexpr int STATUS_SPECTROSCOPY_GRID = 654;
    // The topography image among the items.
    static constexpr int TOPOGRAPHY_ITEM = -1;

    virtual ~COmicronParametersParser() = default;

    // Loads the file; its number of items, or less than 1 when it cannot.
    virtual int CountOmicronParameterItems(CCommonStreamInterface* pStream) = 0;
    // The image of item iItem (a new image or null) and its status.
    virtual CImageSTM* BuildOmicronItem(int iItem, int* pStatus) = 0;
    // The point-spectroscopy curves of the item beside the companion image (which stays the
    // caller's), or null when there are none.
    virtual CGraph* BuildOmicronPointSpectroscopy(int iItem, const CImageSTM* pCompanion) = 0;
    virtual CGraph* BuildOmicronSpectroscopy(int iItem) = 0;
    // The spectroscopy grid of a grid item from what was built for it, or null.
    virtual CGraph* ConvertOmicronGrid(int iItem, const CImageSTM* pBuilt) = 0;
    // The same for MPAR (bMpar) and MPPC files; the grid variant is 2 for MPAR and 3 for MPPC.
    virtual CImageSTM* BuildMparItem(int iItem, bool bMpar, int* pStatus) = 0;
    virtual CGraph* ConvertMparGrid(int iItem, int iVariant) = 0;
};
