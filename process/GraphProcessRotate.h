#pragma once

#include "data/ImageProcessMakers.h"
#include "process/GraphProcess.h"

// Turns an image by a quarter turn, a half turn (exact index permutations) or a free angle
// (resampled on the rotated grid) into a new image; the scan sizes, and for images of the 3D
// modes the scan channels and offsets, follow the turn.
class CGraphProcessRotate : public CGraphProcess
{
public:
    static constexpr int TYPE_90 = 0;
    static constexpr int TYPE_180 = 1;
    static constexpr int TYPE_MINUS_90 = 2;
    static constexpr int TYPE_FREE = 3;
    static constexpr const char* SECTION_3D_MODES = "3d Modes settings";
    static constexpr const char* KEY_FAST_SCAN_CHANNEL = "Fast Scan Channel";
    static constexpr const char* KEY_SLOW_SCAN_CHANNEL = "Slow Scan Channel";

    // The angle (radians) and keep-size flag count for the free angle only.
    CGraphProcessRotate(int iType, double lfAngle, bool bKeepSize);
    explicit CGraphProcessRotate(const CGraphProcessRotate* pOther);

    const char* GetRuntimeClassName() const override { return "CGraphProcessRotate"; }
    // "Rotate 90 º", "Rotate 180 º", "Rotate -90 º", or the free angle in degrees ("Rotate 30.00 º").
    CString GetName() const override;
    CGraphProcess* CreateClone() const override;
    // 2 without input, 1 for anything but an image, 3 for an unknown type, 4 when stopped.
    void Process(CGraphProcessContextInterface* pContext) override;

    // The size of the image a free turn makes of rows x columns, without keep size.
    static void GetTurnedSize(int rows, int columns, double lfAngle, int* pRows, int* pColumns);

    // The data model's maker: the kind, the angle in degrees and the keep-size flag of the arguments.
    static CGraph* MakeAndRun(CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                              bool bShowProgress);

    int m_iType = TYPE_90;
    double m_lfAngle = 0.0;
    bool m_bKeepSize = true;

private:
    void TurnQuarters(const CImageSTM* pIn, CImageSTM* pOut) const;
    // False when stopped.
    bool TurnFree(CGraphProcessContextInterface* pContext, const CImageSTM* pIn, CImageSTM* pOut);
    void UpdateFreeHeader(const CImageSTM* pIn, CImageSTM* pOut) const;
    void UpdateQuarterHeader(CImageSTM* pIn, CImageSTM* pOut) const;
};
