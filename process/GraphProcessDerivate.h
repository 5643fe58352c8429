#pragma once

#include "process/GraphProcess.h"

// "Derivate": every row replaced by its slope along X. Point k of a row pairs with the X of column
// C - 1 - k, so heights rising with the column give a negative slope. The quick setting (-1) fits
// four points at a time; any other width is the least-squares window in points.
class CGraphProcessDerivate : public CGraphProcess
{
public:
    static constexpr int QUICK = -1;

    explicit CGraphProcessDerivate(int iWidth) : m_iWidth(iWidth) {}
    explicit CGraphProcessDerivate(const CGraphProcessDerivate* pOther)
        : CGraphProcess(pOther), m_iWidth(pOther->m_iWidth)
    {
    }
    ~CGraphProcessDerivate() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessDerivate"; }
    CString GetName() const override { return "Derivate"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;

    int m_iWidth;
};
