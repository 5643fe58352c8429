#pragma once

#include "foundation/Mx.h"

class CImageMovie;

// One processing step of a movie, applied again to every frame as it is loaded: the step keeps its
// parameters, never filtered pixels. Its kind number is the one the filters file stores. Of the
// kinds only the scale from converter units (12) acts yet; the others leave the frame as it is.
class CMovFilter
{
public:
    static constexpr int KIND_SCALE = 12;
    static constexpr int FIRST_KIND = 1;
    static constexpr int LAST_KIND = 16;

    CMovFilter(int iKind, CImageMovie* pMovie) : m_iType(iKind), m_pMovie(pMovie) {}
    // The other's kind and parameters, bound to the given movie.
    CMovFilter(const CMovFilter& other, CImageMovie* pMovie);
    CMovFilter(const CMovFilter&) = delete;
    CMovFilter& operator=(const CMovFilter&) = delete;
    virtual ~CMovFilter() = default;

    int GetType() const { return m_iType; }
    CImageMovie* GetMovie() const { return m_pMovie; }
    double GetScaleFactor() const { return m_lfScaleFactor; }
    void SetScaleFactor(double lfFactor) { m_lfScaleFactor = lfFactor; }

    // The step on the frame matrix of the frame, in place.
    void Apply(int iFrame, CMx<double>& frame) const;

private:
    int m_iType;
    CImageMovie* m_pMovie;
    double m_lfScaleFactor = 1.0;
};
