#pragma once

#include <vector>

#include "data/ButtonPreviewWithTools.h"
#include "foundation/RealPoint.h"
#include "view/AssingPairs.h"

class CImageSTM;

// The tool tells its owner that the origin and both vector ends are marked; wParam, lParam 0.
inline constexpr UINT WM_LINEARIZE_VECTORS_MARKED = WM_APP + 13;

// The owner the linearisation tool reads and drives: the scan directions of the image, and the
// fields that show the vectors' ratio and angle.
class CLinearizeToolOwner
{
public:
    virtual ~CLinearizeToolOwner() = default;
    virtual bool IsXForward() const = 0;
    virtual bool IsYUp() const = 0;
    virtual void SetVectorsRatio(double lfRatio) = 0;
    virtual void SetVectorsAngle(double lfDegrees) = 0;
};

// The linearisation tool: the map of marked points of a calibration image (1.0 a feature) on
// which the user clicks the origin O and the ends A and B of two lattice vectors (each click takes
// the nearest unpaired feature), pairs the features with the ideal lattice and sees the pairs.
// Positions are the matrix's pixels: x the column, y the row. GUI thread only.
class CButtonLinearize : public CButtonPreviewWithTools
{
public:
    // The marks taken: none, then the index of the last (0 origin, 1 A, 2 B), 3 finished.
    static constexpr int MARKS_NONE = -1;
    static constexpr int MARKS_FINISHED = 3;

    CButtonLinearize() = default;
    ~CButtonLinearize() override = default;

    void SetOwnerDialog(CLinearizeToolOwner* pOwner) { m_pOwner = pOwner; }
    CAssingPairs& GetPairs() { return m_pairs; }
    // Marking starts again; the pairs go with bClearPairs.
    void Reset(bool bClearPairs);
    int GetMarkCount() const { return m_iMarks; }
    CRealPoint GetMark(int index) const { return m_arrMarks[index]; }
    // A click at a matrix pixel: the next mark, the nearest unpaired feature to it. A click on a
    // mark taken already, or after the third, changes no mark.
    void ClickAt(CPoint pixel);
    // B from O, A, the ratio |w| / |u| and the angle from u to w (degrees); the fields follow.
    void SetVectorsFromRatioAngle(double lfRatio, double lfDegrees);
    // The ratio and the angle of the marks into the owner's fields, and the ideal sites inside
    // the image.
    void ComputeIdealSites();
    const std::vector<CRealPoint>& GetIdealSites() const { return m_arrSites; }
    // The pairs of the marks over the image, fitted; the pairs are shown instead of the lattice.
    void AssignPairs();
    // The origin at the feature nearest the scan's first corner and the vectors from the spacings
    // of the features along its row and column; false, nothing changed (logged), when the image
    // has too few features for it.
    bool AutoOrigin();
    // The vector ends corrected by the mean deviations of the pairs near the scan's start, the
    // pairs' ideal sites moved with them.
    void CorrectVectors();

    // The user's edits: removing features (KIND_POINTS) or pairs (KIND_PAIRS), adding features
    // (KIND_POINTS) or pairing a feature with a free site by hand (KIND_PAIRS). Clicks collect a
    // selection; finishing applies it, Undo drops it.
    static constexpr int KIND_POINTS = 1;
    static constexpr int KIND_PAIRS = 2;
    void EliminationMode(bool bStart, int iKind);
    void AdditionMode(bool bStart, int iKind);
    void ClearEliminationSelection();
    void ClearAdditionSelection();
    int GetEliminationCount() const { return static_cast<int>(m_arrElimination.size()); }
    int GetAdditionCount() const { return static_cast<int>(m_arrAddition.size()); }
    bool ArePairsShown() const { return m_bPairsShown; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    CImageSTM* GetImage() const;
    // The spacing along an axis (0 x, 1 y) of the features in the band around the origin; false
    // when there is none.
    bool EstimateSpacing(const CPoint& origin, int iAxis, int iBand, CRealPoint* pOffset, int* pIndex);

    CAssingPairs m_pairs;
    CLinearizeToolOwner* m_pOwner = nullptr;
    CRealPoint m_arrMarks[3];
    int m_iMarks = MARKS_NONE;
    bool m_bPairsShown = false;
    bool m_bVectorsShown = false;
    std::vector<CRealPoint> m_arrSites;
    std::vector<Pairs> m_arrElimination;
    std::vector<Pairs> m_arrAddition;
    bool m_bEliminating = false;
    bool m_bAdding = false;
    int m_iEliminationKind = KIND_POINTS;
    int m_iAdditionKind = KIND_POINTS;
    // Manual pairing: 1 waiting for a feature, 2 for its site.
    int m_iManualStep = 1;
    CPoint m_ptManual;
};
