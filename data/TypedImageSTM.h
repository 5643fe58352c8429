#pragma once

#include <concepts>

#include "data/3DParam.h"
#include "data/ZoltImage.h"
#include "foundation/Mx.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/win/Types.h"

// An image of one value of type T per pixel (double for the main image, short for the counts of
// an image being acquired): the matrix with its limits, the constant of the last plane removed,
// the cache of its drawn bitmap and its 3D parameters. Element [r][c] is row r, column c.
template <class T> class CTypedImageSTM : public CZoltImage
{
public:
    CTypedImageSTM();
    // Values, limits, plane offset, draw state and 3D parameters; the drawing cache starts anew.
    explicit CTypedImageSTM(const CTypedImageSTM* pSource) : CTypedImageSTM(pSource, true) {}
    // The same, without the values when bValues is false: the matrix then starts empty.
    CTypedImageSTM(const CTypedImageSTM* pSource, bool bValues);
    CTypedImageSTM(const CTypedImageSTM&) = delete;
    CTypedImageSTM& operator=(const CTypedImageSTM&) = delete;
    ~CTypedImageSTM() override;

    const char* GetRuntimeClassName() const override { return "CTypedImageSTM"; }
    static CGraph* CreateObject();

    void InitDrawing(int iMode, HANDLE* phDrawDib, bool bRecomputeScale, LPARAM spare) override;
    CMeasure GetZAmplitude() const override;
    double GetMaximum() const override { return static_cast<double>(m_tMaximum); }
    double GetMinimum() const override { return static_cast<double>(m_tMinimum); }
    void SetRedraw(BOOL bRedraw) override { m_bRedraw = bRedraw; }

    virtual void SetZAmplitude(const CMeasure& amplitude);
    // A negative size does nothing; the new values are not initialised.
    virtual void SetSize(int rows, int columns);
    // Keeps the old limits of an empty image; NaN values never become a limit.
    virtual void UpdateLimits();

    void CopyTypedFrom(const CTypedImageSTM* pSource, bool bValues = true);
    void AssignTypedFrom(const CTypedImageSTM* pSource);

    int GetRows() const { return m_mxData.GetHeight(); }
    int GetColumns() const { return m_mxData.GetWidth(); }
    void ClearData();
    void ZeroData();
    // NaN for an empty image.
    double GetMeanValue() const;
    // Without a rescan; the short image truncates towards zero.
    void SetMaximum(double maximum) { m_tMaximum = static_cast<T>(maximum); }
    void SetMinimum(double minimum) { m_tMinimum = static_cast<T>(minimum); }
    double GetPlaneOffset() const { return m_lfPlaneOffset; }
    void SetPlaneOffset(double offset) { m_lfPlaneOffset = offset; }
    // UpdateLimits, then "Z Amplitude" := maximum - minimum in the Z unit.
    void UpdateZAmplitude();
    // The values become the other matrix's, shared without a copy (null: none). The image only
    // borrows them and never frees them: the other matrix's owner does, after the image is done.
    void AttachMatrixStorage(CMx<T>* pOther) { m_mxData.Borrow(pOther); }

    const C3DParam& Get3DParam() const { return m_3DParam; }
    C3DParam& Get3DParam() { return m_3DParam; }
    void Set3DParam(const C3DParam& parameters) { m_3DParam.Copy(parameters); }
    // An empty image counts as square, with scale 1.
    bool HasSquarePixels() const requires std::same_as<T, double>;
    double GetRealProportionsZScale() const requires std::same_as<T, double>;
    double Get3DZScale() const requires std::same_as<T, double>;

    void ResetDrawingCache();
    void FreeBitmapBits();
    // Allocates the header when there is none; FALSE without memory.
    BOOL SetBitmapInfo(int width, int height, DWORD imageSize, WORD bitsPerPixel);
    BOOL CopyBitmapInfo(const BITMAPINFOHEADER& info);

    // Windows 1-based and inclusive; a new matrix owned by the caller, or null.
    CMx<double>* ResampleNearest(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                 int newWidth) const requires std::same_as<T, double>;
    CMx<double>* ResampleLinear(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                int newWidth) const;
    CMx<double>* ResampleSpline(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                int newWidth) const;
    // Square images: enlarges by repeating values, shrinks by sampling, with integer factors.
    void ResizeSquare(int n) requires std::same_as<T, short>;

    CMx<T> m_mxData;
    T m_tMaximum{};
    T m_tMinimum{};
    double m_lfPlaneOffset = 0.0;
    // Belongs to the view that draws the image.
    HANDLE m_hDrawDib = nullptr;
    BYTE* m_pBitmapBits = nullptr;
    float m_fColourScale = 1.0f;
    int m_iDrawMode = 0;
    BITMAPINFOHEADER* m_pBitmapInfo = nullptr;
    int m_bPrintOnce = 0;
    int m_bRedraw = 1;
    int m_iDrawState = 0;
    POINT m_ptMarkers[4] = {};
    SIZE m_sizeDrawn = {};
    SIZE m_sizeBitmap = {};
    C3DParam m_3DParam;

private:
    // The pixel aspect ratio and the normalised amplitudes; false for an empty image.
    bool GetNormalizedAmplitudes(CMeasure* pX, CMeasure* pY, CMeasure* pZ,
                                 double* pAspect) const requires std::same_as<T, double>;
};

extern template class CTypedImageSTM<double>;
extern template class CTypedImageSTM<short>;
