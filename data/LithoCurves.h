#pragma once

#include <memory>
#include <vector>

#include "data/Graph.h"

class CCurve;
class CImageSTM;

// Lithography curves: the curves a lithography run recorded (lines drawn, ramps swept) over a base
// image of the acquisition they were taken on. Its native file holds the base image (header and
// values) under its own kind line, then each curve: its kind line, its header and its points as
// pairs of doubles, X then Y, line after line. It owns the image and the curves.
class CLithoCurves : public CGraph
{
public:
    static constexpr const char* KIND_LINE = "Zolt Lithography curves";

    CLithoCurves();
    ~CLithoCurves() override;
    CLithoCurves(const CLithoCurves&) = delete;
    CLithoCurves& operator=(const CLithoCurves&) = delete;

    const char* GetRuntimeClassName() const override { return "CLithoCurves"; }
    bool IsLithoCurves() const override { return true; }
    BOOL Serialize(CFile* pFile) override;

    void SetBaseImage(std::unique_ptr<CImageSTM> pImage);
    CImageSTM* GetBaseImage() const { return m_pBaseImage.get(); }
    // Takes the curve; null is ignored.
    void AddCurve(std::unique_ptr<CCurve> pCurve);
    int GetCurveCount() const { return static_cast<int>(m_arrCurves.size()); }
    CCurve* GetCurve(int iIndex) const;

private:
    std::unique_ptr<CImageSTM> m_pBaseImage;
    std::vector<std::unique_ptr<CCurve>> m_arrCurves;
};
