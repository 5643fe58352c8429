#pragma once

#include "process/GraphProcess.h"

class CImageSTM;

// "Equalize": heights clipped to a range, given or (automatic) the mean +- 2 standard deviations
// within the image's range, the Z amplitude scaled by the share of the range that remains. A flat
// image comes back unchanged with a Z amplitude of 0; a maximum below the minimum gives 3.
class CGraphProcessEqualize : public CGraphProcess
{
public:
    CGraphProcessEqualize() = default;
    CGraphProcessEqualize(double lfMinimum, double lfMaximum)
        : m_bAutomatic(false), m_dMinimum(lfMinimum), m_dMaximum(lfMaximum)
    {
    }
    explicit CGraphProcessEqualize(const CGraphProcessEqualize* pOther)
        : CGraphProcess(pOther), m_bAutomatic(pOther->m_bAutomatic), m_dMinimum(pOther->m_dMinimum),
          m_dMaximum(pOther->m_dMaximum)
    {
    }
    ~CGraphProcessEqualize() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessEqualize"; }
    CString GetName() const override { return "Equalize"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;
    // The automatic limits of a non-flat image into the minimum and maximum.
    void ComputeAutoLimits(const CImageSTM* pImage);

    bool m_bAutomatic = true;
    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
};
