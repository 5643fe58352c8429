#pragma once

#include <vector>

#include "data/GraphicLayer.h"
#include "data/RedLattice.h"
#include "foundation/RealPoint.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CPen;

// A lattice over an image to compare the atoms seen with a model: in model mode one of eight
// lattice types around a centre, in vector mode the two vectors marked on the image with the net
// they span and a circle on every node. Positions are kept as fractions of the image and turned
// into pixels of each drawing. A drawing lists at most MAX_POINTS points and nodes and the net at
// most MAX_NET_LINES lines, so that a damaged or near-degenerate lattice cannot run on and on.
class CGraphicLayerLattice : public CGraphicLayer
{
public:
    static constexpr int MAX_POINTS = 20000;
    static constexpr int MAX_NET_LINES = 20000;
    static constexpr int TYPE_5X5_SIMPLE = 0;
    static constexpr int TYPE_5X5_TOTAL = 1;
    static constexpr int TYPE_7X7_SIMPLE = 2;
    static constexpr int TYPE_7X7_TOTAL = 3;
    static constexpr int TYPE_HEXAGON = 4;
    static constexpr int TYPE_SI111 = 5;
    static constexpr int TYPE_SQUARE = 6;
    static constexpr int TYPE_HONEYCOMB = 7;

    CGraphicLayerLattice();
    explicit CGraphicLayerLattice(CString name);
    // Everything but the nodes, the drawing size and the node box.
    explicit CGraphicLayerLattice(const CGraphicLayerLattice* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerLattice"; }

    // From the device context's origin, clipped to the drawn size; the origin arguments are unused.
    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    // Takes the size and the pixel values only.
    void DrawScaled(CDC* pDC, int width, int height, CCommonSTMViewInterface* pLayers, int x, int y) override;
    void WriteToHeader(CImageHeader* pHeader, int index) override;
    // Items absent from the description keep their values.
    void ReadFromHeader(CImageHeader* pHeader, CString description) override;

    CString GetDescription() const;
    CRedLattice& GetRedLattice() { return m_redLattice; }
    const CRedLattice& GetRedLattice() const { return m_redLattice; }

    // The pixel values of a drawing of width x height from the relative ones; a zero size changes
    // nothing.
    void ScaleToSize(int width, int height);
    void DrawModel(CDC* pDC);
    void DrawVectors(CDC* pDC);
    // The net spanned from (x0, y0) by the two vectors to (x1, y1) and (x2, y2), each cut in m;
    // solid in the net colour, or dotted and inverting. The number of lines drawn.
    int DrawNet(CDC* pDC, double x0, double y0, double x1, double y1, double x2, double y2, bool bSolid,
                bool bForceBlack, double m);
    // The nodes of the lattice of the two vectors over the drawing, and their pixel points.
    void ComputeNodes(double x0, double y0, double x1, double y1, double x2, double y2);
    // False, nothing stored, when the list is full.
    bool AddPoint(int x, int y);
    bool AddNode(int i, int j);
    static void RotatePoint(int x, int y, int* pX, int* pY, double angle, int cx, int cy);

    int GetPointCount() const { return m_redLattice.m_iPoints; }
    POINT GetPoint(int index) const { return {m_arrPointX[index], m_arrPointY[index]}; }
    int GetNodeCount() const { return m_redLattice.m_iNodes; }
    CRealPoint GetNodeBoxCorner(int corner) const { return m_nodeBox[corner]; }
    void SetBlackNet(BOOL bBlack) { m_bBlackNet = bBlack; }
    BOOL IsBlackNet() const { return m_bBlackNet; }
    void SetFlagVector(BOOL bVector) { m_bFlagVector = bVector; }
    BOOL IsFlagVector() const { return m_bFlagVector; }
    void SetV1Angle(double lfAngle) { m_lfV1Angle = lfAngle; }
    void SetV2Angle(double lfAngle) { m_lfV2Angle = lfAngle; }
    double GetV1Angle() const { return m_lfV1Angle; }
    double GetV2Angle() const { return m_lfV2Angle; }
    int GetDrawWidth() const { return m_iDrawWidth; }
    int GetDrawHeight() const { return m_iDrawHeight; }

    // The fractions the dialogs set: centre and sizes of the model, the three points of the vectors
    // (X of the width, Y of the height), and the values the dialogs keep for themselves.
    double m_lfRelativeX = 0.0;
    double m_lfRelativeY = 0.0;
    double m_lfRelativeRadius = 0.0;
    double m_lfRelativeMinimumDiagonal = 0.0;
    double m_lfRelativeMaximumDiagonal = 0.0;
    double m_lfX0 = 0.0, m_lfY0 = 0.0, m_lfX1 = 0.0, m_lfY1 = 0.0, m_lfX2 = 0.0, m_lfY2 = 0.0;
    double m_lfX1Orig = 0.0, m_lfY1Orig = 0.0, m_lfX2Orig = 0.0, m_lfY2Orig = 0.0;
    double m_lfLengthVector2 = 0.0, m_lfLengthVector1 = 0.0;
    double m_lfTotalLengthVector2 = 0.0, m_lfTotalLengthVector1 = 0.0;
    double m_lfRelativeX0 = 0.0, m_lfRelativeY0 = 0.0, m_lfRelativeX1 = 0.0, m_lfRelativeY1 = 0.0;
    double m_lfRelativeX2 = 0.0, m_lfRelativeY2 = 0.0;
    double m_lfRelativeX1Orig = 0.0, m_lfRelativeY1Orig = 0.0, m_lfRelativeX2Orig = 0.0,
           m_lfRelativeY2Orig = 0.0;

private:
    // The numbers of the vector block of the description, in their order.
    struct VectorItem_t
    {
        const char* pszKey;
        double* pValue;
    };
    std::vector<VectorItem_t> VectorItems();
    COLORREF ColorOf(int k) const { return m_bBlackNet ? RGB(0, 0, 0) : m_redLattice.m_arrColors[k]; }
    void DrawTriangularCells(CDC* pDC, bool bAtoms, int model);
    void DrawPointLattice(CDC* pDC, double a, double b);
    void DrawCentreMarks(CDC* pDC, int x, int y);

    CRedLattice m_redLattice;
    std::vector<short> m_arrPointX;
    std::vector<short> m_arrPointY;
    std::vector<int> m_arrNodeI;
    std::vector<int> m_arrNodeJ;
    BOOL m_bFlagVector = FALSE;
    BOOL m_bBlackNet = FALSE;
    int m_iDrawWidth = 0;
    int m_iDrawHeight = 0;
    double m_lfV1Angle = 0.0;
    double m_lfV2Angle = 0.0;
    CRealPoint m_nodeBox[4];
};
