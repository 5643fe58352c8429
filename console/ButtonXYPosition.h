#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/Position.h"
#include "console/LayerPosition.h"
#include "platform/ui/Button.h"
#include "platform/win/Rect.h"

class CDC;
class CPiezoSettings;
class CPositionSettings;

// The position window's XY picture: the scanner's whole XY range over the images finished so far,
// with two axes through its centre, the present scan square, its turn-around margin and the window the scan
// converter reaches at the present XY gain, each a layer of the picture. With the mouse the user picks a new
// scan centre, size or angle: the pending square follows the cursor, the left button (or Enter) hands it to
// the scan control bar, the right button (or Escape) cancels. Any thread may post WM_THREAD_UPDATE to redraw
// it; it draws and picks on the GUI thread only.
class CButtonXYPosition : public CButton
{
public:
    enum Interaction_e
    {
        PICK_NONE,
        PICK_CENTRE,
        PICK_SIZE,
        PICK_ANGLE
    };
    // The figures by the kinds the picture knows them: the present square, converter window and
    // margin, then the pending margin, square and converter window.
    enum Figure_e
    {
        FIGURE_SQUARE = 2,
        FIGURE_CONVERTER = 3,
        FIGURE_MARGIN = 4,
        FIGURE_PENDING_MARGIN = 5,
        FIGURE_PENDING_SQUARE = 6,
        FIGURE_PENDING_CONVERTER = 7
    };
    using Quad_t = std::array<CPoint, 4>;

    // What maps a scan area onto the picture: half the scanner's range (volts), the absolute
    // calibrations (nm per volt) of the offsets (base) and of the square's corners (at the area's
    // size), and the piezo's mounting angle (degrees).
    struct Geometry_t
    {
        double lfHalfRange = 0.0;
        double lfXBase = 0.0;
        double lfYBase = 0.0;
        double lfXAtSize = 0.0;
        double lfYAtSize = 0.0;
        double lfMountingAngle = 0.0;

        // A range or a calibration of 0, or a value not finite, draws nothing and picks nothing.
        bool IsUsable() const;
        double PixelsPerVolt(SIZE client) const { return client.cx / 2.0 / lfHalfRange; }
    };

    CButtonXYPosition() = default;
    ~CButtonXYPosition() override;

    // The pens of the picture's layers, which are made anew with them.
    void SetSettings(const CPositionSettings* pSettings);
    // The picture's layer of a kind (0 the background image, 1 the axes, else a figure's); null
    // before the settings.
    const CLayerPosition* FindLayer(int iKind) const;
    // The finished images under the figures, which then let them show through; shown at first.
    void SetShowBackgroundImage(bool bShow);
    bool IsBackgroundImageShown() const { return m_bShowBackgroundImage; }

    // The geometry of the area on the active piezo and head; false without them.
    static bool GetGeometry(const CPosition& position, Geometry_t* pGeometry);
    // The pixel of a centre offset plus a corner vector, both nm.
    static CPoint ToPixel(const Geometry_t& geometry, SIZE client, double lfX0, double lfY0, double lfDx,
                          double lfDy);
    // The square's corners, turned by the mounting and scan angles; the third is the size and
    // angle picks' handle.
    static Quad_t GetScanSquare(const Geometry_t& geometry, const CPosition& position, SIZE client);
    // The square lengthened along its fast axis by the round fraction x size / 4 at each end.
    static Quad_t GetMargin(const Geometry_t& geometry, const CPosition& position, SIZE client);
    // The axis-parallel window of 10 V x the XY gain around the offsets.
    static Quad_t GetConverterWindow(const Geometry_t& geometry, const CPosition& position, SIZE client);
    static CPoint GetCentre(const Geometry_t& geometry, const CPosition& position, SIZE client);
    // The offsets (nm) under a pixel.
    static void GetOffsetsAt(const Geometry_t& geometry, SIZE client, CPoint point, double* plfX,
                             double* plfY);
    // The size whose square, centred as the position's and turned like it, has a corner under the
    // pixel, at most lfMaximum.
    static double GetSizeAt(const Geometry_t& geometry, const CPiezoSettings& piezo,
                            const CPosition& position, SIZE client, CPoint point, double lfMaximum);
    // Degrees the cursor turned about the centre from the corner: clockwise on screen is positive,
    // as a growing scan angle turns the square; 0 for a zero-length vector.
    static double GetTurn(CPoint centre, CPoint corner, CPoint cursor);
    // Where the centre may go so that the whole square stays one pixel inside the picture.
    static CRect GetCentreBounds(const Quad_t& square, CPoint centre, SIZE client);

    // The corners of a figure kind; false when it has none (no geometry, or no pending area).
    bool GetFigureCorners(int iKind, Quad_t* pCorners) const;
    // Starts a pick (modes 1 to 3; other values and an unusable geometry are ignored).
    void SetMouseMode(int iMode);
    int GetInteraction() const { return m_iInteraction; }
    bool HasPending() const { return m_bPending; }
    const CPosition& GetPending() const { return m_pending; }
    // The pick follows the cursor at the client point.
    void TrackTo(CPoint point);
    // The pending area goes to the scan control bar (true when the bar took it), or the pick ends
    // without a change.
    bool Commit();
    void Cancel();
    // The figures refresh and the picture redraws (ignored while a picked value is handed over).
    void OnPositionChanged();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    SIZE GetClientSize() const;
    static void GetCurrentPosition(CPosition* pPosition);
    void EndInteraction();
    void CreateLayers();

    const CPositionSettings* m_pSettings = nullptr;
    // In drawing order: the background image, the axes, then the figures.
    std::vector<std::unique_ptr<CLayerPosition>> m_arrLayers;
    bool m_bShowBackgroundImage = true;
    bool m_bSuspendRedraw = false;
    int m_iInteraction = PICK_NONE;
    double m_lfMaximumSize = 0.0;
    CPoint m_ptAngleHandle{0, 0};
    CPoint m_ptAngleCentre{0, 0};
    double m_lfPickedAngle = 0.0;
    CRect m_rcConfine;
    bool m_bPending = false;
    CPosition m_pending;
};
