#pragma once

#include "process/GraphProcess.h"

// Flips an image left-right ("Horizontal Mirror") or top-bottom ("Vertical Mirror") into a new
// image of the same size and limits.
class CGraphProcessMirrorImage : public CGraphProcess
{
public:
    explicit CGraphProcessMirrorImage(bool bHorizontal) : m_bHorizontal(bHorizontal) {}
    explicit CGraphProcessMirrorImage(const CGraphProcessMirrorImage* pOther)
        : CGraphProcess(pOther), m_bHorizontal(pOther->m_bHorizontal)
    {
    }
    ~CGraphProcessMirrorImage() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphProcessMirrorImage"; }
    CString GetName() const override { return m_bHorizontal ? "Horizontal Mirror" : "Vertical Mirror"; }
    CGraphProcess* CreateClone() const override;
    void Process(CGraphProcessContextInterface* pContext) override;

    bool m_bHorizontal;
};
