#pragma once

#include "litho/instructions/LithoInstBlock.h"

inline constexpr int LITHO_BLOCK_GLYPH = 4;

class CLithoFont;

// The strokes of one glyph of a text; a glyph without strokes (a blank) keeps the box its
// character takes, so that it still has a place, an extent and can be selected.
class CLithoInstChar : public CLithoInstBlock
{
public:
    CLithoInstChar();
    CLithoInstChar(const CLithoInstChar& other);
    // The glyph of the code in font units; a blank takes the box its amplitude spans.
    CLithoInstChar(const CLithoFont& font, int iCode);

    const char* GetRuntimeClassName() const override { return "CLithoInstChar"; }
    CLithoInstruction* CreateCopy() const override;

    // The box of a blank, each coordinate rounded to single precision; the kept copy follows.
    void SetGlyphBox(const CRealPoint& first, const CRealPoint& second);
    CRealPoint GetFirstCorner() const { return m_first; }
    CRealPoint GetSecondCorner() const { return m_second; }

    void GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const override;
    int GetDrawState() const override;
    double SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                        bool bExclusive) override;
    double HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive) override;
    void Scale(double lfFactorX, double lfFactorY) override;
    void Rotate(double lfAngle) override;
    CRealPoint GetExtent() const override;
    void Move(double lfOffsetX, double lfOffsetY) override;
    void SaveArguments() override;
    void RestoreArguments() override;

private:
    CRealPoint m_first;
    CRealPoint m_second;
    CRealPoint m_keptFirst;
    CRealPoint m_keptSecond;
};
