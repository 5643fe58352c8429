#pragma once

#include <vector>

#include "foundation/RealPoint.h"
#include "platform/win/Point.h"

class CImageSTM;

// One measured feature of a lattice image paired with its ideal lattice site: ideal = O + p·u + q·w
// for the lattice index (p, q).
struct Pairs
{
    CPoint ptMeasured{0, 0};
    CRealPoint ptIdeal{0.0, 0.0};
    CPoint ptIndex{0, 0};
};

// The pairing of the features of an image of a regular lattice (pixels of value exactly 1.0; a
// removed one is 10000.0) with the sites of the ideal lattice of an origin O and two vector ends A
// and B, u = A - O and w = B - O, and the separable quadratics fitted from the pairs that map
// measured pixel positions to ideal ones and back, handed to the scanner's calibration file.
// Positions are pixels: x the column, y the row of the image's matrix. GUI thread only.
class CAssingPairs
{
public:
    // No point or site found.
    static constexpr int SENTINEL = 2147483647;
    static constexpr double SENTINEL_REAL = 2147483647.0;
    static constexpr double MARKED = 1.0;
    static constexpr double REMOVED = 10000.0;
    // The sites looked at run from -SITE_RANGE to SITE_RANGE - 1 along each vector.
    static constexpr int SITE_RANGE = 40;
    // The largest number of pairs a fit takes.
    static constexpr int MAX_FIT_PAIRS = 10240;

    // The coefficient count is the calibration file's (3 without one).
    CAssingPairs();
    virtual ~CAssingPairs() = default;

    // The map of marked points searched and edited; not owned, null for none.
    void SetImage(CImageSTM* pImage) { m_pImage = pImage; }
    void SetVectorPoints(const CRealPoint& o, const CRealPoint& a, const CRealPoint& b);
    // The pairs of the automatic walk over the image, then the fits. Vectors shorter than a pixel
    // pair nothing and keep the fits.
    void AssignPairs();
    // The four fits of the pairs (the first MAX_FIT_PAIRS of them) into the calibration file;
    // nothing without pairs. False when nothing was fitted.
    bool FitPolynomials();

    int GetPairCount() const { return static_cast<int>(m_arrPairs.size()); }
    // An index outside the pairs, or a null output, leaves the outputs.
    void GetPair(int index, CPoint* pMeasured, CRealPoint* pIdeal, CPoint* pIndex = nullptr) const;
    void SetPairIdeal(int index, const CRealPoint* pIdeal);
    void AddPair(const CPoint& measured, const CRealPoint& ideal, const CPoint& index);
    void RemovePairOfPoint(const CPoint& measured);
    // The sentinel point when the point has no pair.
    CRealPoint FindIdealOfPoint(const CPoint& measured) const;
    // The nearest marked point to (x, y): without bPaired only points without a pair, and none of
    // the list; the sentinel when there is none or (x, y) lies outside the image.
    CPoint FindNearestPoint(int x, int y, bool bPaired, const std::vector<CPoint>* pExcluded = nullptr);
    // Appends the sites inside the image that no pair uses; the list is not emptied first.
    void ComputeFreeSites();
    int GetFreeSiteCount() const { return static_cast<int>(m_arrFreeSites.size()); }
    void GetFreeSite(int index, CPoint* pSite) const;
    // The free site at the smallest Chebyshev distance, the smallest column then row first.
    CPoint FindNearestFreeSite(int x, int y) const;
    // 0 with the lattice index of the site, -1 (index unchanged) when it is none.
    int FindSiteIndex(const CRealPoint& ideal, CPoint* pIndex) const;
    void ClearPairs() { m_arrPairs.clear(); }
    void ClearFreeSites() { m_arrFreeSites.clear(); }
    void MarkPointRemoved(int x, int y) { WritePoint(x, y, REMOVED); }
    void MarkPointPresent(int x, int y) { WritePoint(x, y, MARKED); }

    int GetCoefficientCount() const { return m_nCoefficients; }
    // Ideal x of measured x, ideal y of measured y, measured x of ideal x, measured y of ideal y.
    const std::vector<float>& GetCoefficients(int which) const { return m_arrCoefficients[which]; }

private:
    bool IsInside(int x, int y) const;
    double ValueAt(int x, int y) const;
    void WritePoint(int x, int y, double value);
    void CollectMarkedPoints();
    bool IsPaired(const CPoint& point) const;
    // One step (a, b) of the walk; the prediction and the vectors move on.
    void Step(int a, int b);
    void WalkRow(int a);

    CImageSTM* m_pImage = nullptr;
    CRealPoint m_ptPrediction;
    CRealPoint m_ptRowStart;
    CRealPoint m_ptStep;
    CRealPoint m_ptRow;
    CRealPoint m_ptO;
    CRealPoint m_ptA;
    CRealPoint m_ptB;
    int m_iRowSign = 1;
    int m_iStepSign = 1;
    double m_lfTolerance = 0.0;
    std::vector<Pairs> m_arrPairs;
    std::vector<CPoint> m_arrFreeSites;
    std::vector<CPoint> m_arrMarked;
    // While an assignment runs: the marked points collected once, and which pixels are paired.
    bool m_bAssigning = false;
    std::vector<unsigned char> m_arrPairedMap;
    int m_nCoefficients = 3;
    std::vector<float> m_arrCoefficients[4];
};
