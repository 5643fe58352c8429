#pragma once

#include <memory>
#include <vector>

#include "data/Graph.h"
#include "data/GraphicLayerLithoCurvesPosition.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurve;
class CImageSTM;
class CWnd;

// Lithography curves: the curves a lithography run recorded (lines drawn, ramps swept) over a base
// image of the acquisition they were taken on. Its native file holds the base image (header and
// values) under its own kind line, then each curve: its kind line, its header and its points as
// pairs of doubles, X then Y, line after line. It owns the image and the curves.
class CLithoCurves : public CGraph, public CLithoCurvesMarks
{
public:
    static constexpr const char* KIND_LINE = "Zolt Lithography curves";
    static constexpr const char* FILE_EXTENSION = "litho.curves";
    static constexpr const char* SECTION_POSITION = "Miscellaneous";
    static constexpr const char* KEY_ACQUISITION_POINT = "Acquisition point";
    static constexpr const char* KEY_START_POINT = "Lithography Start Point";
    static constexpr const char* KEY_END_POINT = "Lithography End Point";
    // Kinds of GetCurveKind beside the marks' point and stroke kinds; as a count's kind, every curve.
    static constexpr int KIND_NO_POSITION = 2;
    // Said when no open curve was taken over the image.
    static constexpr const char* MESSAGE_NO_CURVES_OVER_IMAGE =
        "There are not good curves to do the process.";
    static constexpr const char* MESSAGE_SAVE_FAILED =
        "Could not save the file. Check the folder and the name.\n";

    CLithoCurves();
    // Title, source, a copy of the base image and of every curve, in order.
    explicit CLithoCurves(const CLithoCurves& other);
    ~CLithoCurves() override;
    CLithoCurves& operator=(const CLithoCurves&) = delete;

    const char* GetRuntimeClassName() const override { return "CLithoCurves"; }
    bool IsLithoCurves() const override { return true; }
    BOOL Serialize(CFile* pFile) override;

    void SetBaseImage(std::unique_ptr<CImageSTM> pImage);
    CImageSTM* GetBaseImage() const { return m_pBaseImage.get(); }
    // Takes the curve; null is ignored.
    void AddCurve(std::unique_ptr<CCurve> pCurve);
    // The curves of the kind (KIND_POINT or KIND_STROKE), or every curve for KIND_NO_POSITION.
    int GetCurveCount(int iKind = KIND_NO_POSITION) const;
    CCurve* GetCurve(int iIndex) const;

    // KIND_POINT with an "Acquisition point", else KIND_STROKE with both lithography points, else
    // KIND_NO_POSITION; KIND_NO_POSITION for an index that is no curve's.
    int GetCurveKind(int i) const override;
    int GetCurvesCount() const override { return GetCurveCount(); }
    // The base image's column and row (from the bottom) of the curve's acquisition point; (0, 0)
    // without the key, the curve or the image's amplitudes.
    CPoint GetAcquisitionPixel(int i) const;
    // The pixels of the start and end points appended, when the curve has both.
    void GetLinePixels(int i, CArray<CPoint>* pPoints) const;
    // The base image's column and row (from the bottom) of a point in nm from its origin corner,
    // clamped to the matrix; (0, 0) without an image or a positive amplitude.
    CPoint PointToPixel(double xNm, double yNm) const;
    // Between a pixel and its place in the base image as last drawn; (0, 0) without an image.
    CPoint MatrixToClient(int column, int row) const;
    CPoint ClientToMatrix(int x, int y) const;

    // The base image stretched over the box with every mark in green, as thumbnails show it.
    BOOL DrawFitted(CDC* pDC, SIZE boxSize, LPARAM argument) override;
    void DrawPointMarker(CDC* pDC, SIZE size, int i, COLORREF color, POINT offset) const override;
    void DrawStrokeMarker(CDC* pDC, SIZE size, int i, COLORREF color, POINT offset) const override;
    // Writes the file through a temporary file that replaces the old one when complete; false,
    // after an error box and with the old file kept, when it could not be written or there is no
    // base image.
    bool SaveToFile(const CString& path);
    // The open curves taken at an acquisition point inside the base image's scanned area, edges
    // included; a new array (the caller deletes it, not its curves), null without an image.
    CArray<CGraph*>* CollectCurvesOverImage() const;
    // The candidates offered for choosing; a copy of each chosen one is appended. The array is
    // emptied and deleted. True when curves were added, false on Cancel.
    bool AddCurvesFromOpenDocuments(CArray<CGraph*>* pCandidates, CWnd* pParent);
    // The open curves taken over the base image offered for choosing and the chosen ones copied in;
    // with none, the user is told (MESSAGE_NO_CURVES_OVER_IMAGE). True when curves were added.
    bool AttachCurvesOverImage(CWnd* pParent);
    // Joins the stroke curves of each Y axis text into one profile along the strokes' distance,
    // appended to the array (new curves the caller owns); false for a null array.
    bool ExtractOverlappingCurves(CArray<CCurve*>* pCurves) const;

private:
    std::unique_ptr<CImageSTM> m_pBaseImage;
    std::vector<std::unique_ptr<CCurve>> m_arrCurves;
};
