#pragma once

#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "foundation/Mx.h"

// A main image with one byte per pixel that says whether the pixel holds data: the acquisition
// shows an earlier image under the live scan area through it, resampled into the scan frame.
// Hidden pixels never count in the limits. The mask is not stored in files, and a copy of the
// graph is a plain main image.
class CImageSTMTrans : public CImageSTM
{
public:
    // The default palette file when it loads; no pixel visible.
    CImageSTMTrans();
    CImageSTMTrans(const CImageSTMTrans&) = delete;
    CImageSTMTrans& operator=(const CImageSTMTrans&) = delete;
    ~CImageSTMTrans() override = default;

    const char* GetRuntimeClassName() const override { return "CImageSTMTrans"; }
    static CGraph* CreateObject();

    // After any size change no pixel is visible.
    void SetSize(int rows, int columns) override;
    // Over the visible pixels only; with none visible both limits are the value [0][0].
    void UpdateLimits() override;

    // The mask at the image's size, every pixel hidden.
    void ResetMask();
    void FillMask(unsigned char value);
    // Every value 0 and every pixel hidden.
    void Clear();
    bool IsVisible(int column, int row) const { return m_mxMask[row][column] != 0; }
    void SetVisible(int column, int row, unsigned char value) { m_mxMask[row][column] = value; }

    // Resamples the source (the values of a double image) into this image's scan frame: the
    // source of the given size, centred at the given position, turned by the angle (degrees) and
    // scaled; covered pixels take value x factor and become visible, the others stay as they were.
    // False, nothing changed, without a source or when the sizes, centres or this image's offsets
    // do not convert into the units of its amplitudes. One row or one column lies at the offset.
    bool FillFromImage(const CMx<double>* pSource, const CMeasure& xSize, const CMeasure& ySize,
                       const CMeasure& xCentre, const CMeasure& yCentre, double lfAngle, double lfXScale,
                       double lfYScale, double lfValueFactor);

    // The image into the picture with transparency, at the picture's size: visible pixels in
    // their palette colours, opaque; the others black and fully transparent. The picture is taken
    // to the image's size and back, both times bilinearly. Nothing for an invalid picture or an
    // empty image.
    void DrawToImage(CxImage* pPicture) const;
    // Where the image lies, in the units of its amplitudes: from the scan offsets, as the paste
    // puts its pixels.
    struct Frame_t
    {
        double lfXOffset = 0.0;
        double lfYOffset = 0.0;
        double lfXAmplitude = 0.0;
        double lfYAmplitude = 0.0;
    };
    // False for offsets that do not convert into the units of the amplitudes.
    bool GetFrame(Frame_t* pFrame);
    // The palette colour of the pixel nearest the point (x, y) of the frame; false, nothing
    // written, outside the image or on a hidden pixel.
    bool GetColorAt(const Frame_t& frame, double x, double y, COLORREF* pColor) const;

    CMx<unsigned char> m_mxMask;

private:
    // The palette colour of a value between the visible pixels' limits.
    COLORREF ColorOf(double lfValue) const;
};

// The source's value at the frame position (x, y) for a source of the sizes centred at the centres,
// turned by the angle (radians) and scaled: true, with the value when asked, inside the source,
// whose last column and row are never reached; false outside it and for a size of 0.
bool SampleRotated(const CMx<double>& source, double x, double lfXCentre, double lfXSize, double y,
                   double lfYCentre, double lfYSize, double lfAngle, double lfXScale, double lfYScale,
                   double* pValue);
