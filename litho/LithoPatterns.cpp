#include "litho/LithoPatterns.h"

#include <cmath>
#include <new>

#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"

namespace
{
// The constants the patterns are computed with, in single precision as the patterns always were.
constexpr double PATTERN_PI = 3.1415927;
constexpr double PATTERN_TWO_PI = 6.2831855;

CLithoInstLine* NewLine(const CRealPoint* pStart, const CRealPoint* pEnd)
{
    auto* pLine = new (std::nothrow) CLithoInstLine();
    if (!pLine)
        return nullptr;
    if (pStart)
        pLine->SetStartPoint(pStart->x, pStart->y);
    if (pEnd)
        pLine->SetEndPoint(pEnd->x, pEnd->y);
    return pLine;
}

// The line joins the block; false (the line freed) without memory.
bool AddLine(CLithoInstBlock* pBlock, CLithoInstLine* pLine)
{
    if (pLine && pBlock->AddChild(pLine) >= 0)
        return true;
    delete pLine;
    return false;
}
} // namespace

std::unique_ptr<CLithoInstBlock> BuildLithoPolygons(int iSides, int iRadii, int iRepeats,
                                                    double lfFirstRadius, double lfLastRadius,
                                                    double lfRotationDegrees)
{
    auto pPattern = std::make_unique<CLithoInstBlock>();
    if (iSides < 1 || iRadii < 1)
        return pPattern;
    const double theta0 = lfRotationDegrees * PATTERN_PI / 180.0;
    const double step = PATTERN_TWO_PI / iSides;
    const double dr = iRadii > 1 ? (lfLastRadius - lfFirstRadius) / (iRadii - 1) : 0.0;
    for (int r = 0; r < iRadii; ++r)
    {
        const double radius = lfFirstRadius + r * dr;
        auto pPolygon = std::make_unique<CLithoInstBlock>();
        const CRealPoint start(radius * std::cos(theta0), radius * std::sin(theta0));
        if (!AddLine(pPolygon.get(), NewLine(&start, nullptr)))
            return nullptr;
        for (int k = 0; k < iRepeats; ++k)
            for (int i = 1; i <= iSides; ++i)
            {
                const double angle = theta0 + i * step;
                const CRealPoint end(radius * std::cos(angle), radius * std::sin(angle));
                if (!AddLine(pPolygon.get(), NewLine(nullptr, &end)))
                    return nullptr;
            }
        if (pPattern->AddChild(pPolygon.get()) < 0)
            return nullptr;
        pPolygon.release();
    }
    return pPattern;
}

std::unique_ptr<CLithoInstBlock> BuildLithoStripes(int iLines, int iRepeats, double lfLength, double lfWidth,
                                                   double lfRotationDegrees)
{
    auto pPattern = std::make_unique<CLithoInstBlock>();
    const double spacing = iLines > 1 ? lfWidth / (iLines - 1) : 0.0;
    double y = -lfWidth / 2.0;
    for (int n = 0; n < iLines; ++n, y += spacing)
    {
        CRealPoint a(-lfLength / 2.0, y);
        CRealPoint b(lfLength / 2.0, y);
        a.Rotate(lfRotationDegrees);
        b.Rotate(lfRotationDegrees);
        if (!AddLine(pPattern.get(), NewLine(&a, nullptr)))
            return nullptr;
        for (int k = 0; k < iRepeats; ++k)
            if (!AddLine(pPattern.get(), NewLine(nullptr, &b)) ||
                !AddLine(pPattern.get(), NewLine(nullptr, &a)))
                return nullptr;
    }
    return pPattern;
}
