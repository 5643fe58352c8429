#pragma once

#include <memory>

#include "data/3DParam.h"
#include "data/ZoltImage.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Types.h"

class CDC;
class CFile;
class CImageSTM;

// A scalar field sampled on a periodic grid that fills one crystal cell (an LDOS grid, a cube
// file), with the triangles of one of its iso-surfaces and the atoms of the cell with their
// bonds. Cell, atom positions and radii are in Bohr as the files give them; what is drawn
// (the float vectors, the triangles) is in Angstrom. It renders itself off screen with OpenGL
// into a cached 24-bit picture, redone only when m_bRedraw is set (ImageIsoSurfaceScene.cpp);
// the volume processes are in ImageIsoSurfaceProcesses.cpp, the STM-type image in
// ImageIsoSurfaceSTMImage.cpp.
class CImageIsoSurface : public CZoltImage
{
public:
    static constexpr double ANGSTROMS_PER_BOHR = 0.529177;
    // Bond partners kept per atom.
    static constexpr int MAX_BONDS = 20;
    // The cell and its 26 neighbours, as bond entries name them.
    static constexpr int PERIODIC_IMAGES = 27;
    // Copies of the cell drawn along each vector: a damaged settings file would otherwise have every
    // rendering draw its count cubed.
    static constexpr int MIN_CELL_COPIES = 1;
    static constexpr int MAX_CELL_COPIES = 9;
    static constexpr const char* KEY_CELLS_V1 = "Number of cells v1";
    static constexpr const char* KEY_CELLS_V2 = "Number of cells v2";
    static constexpr const char* KEY_CELLS_V3 = "Number of cells v3";
    static constexpr const char* KEY_INITIAL_ISO_VALUE = "Initial IsoValue for IsoSurfaces";
    // Display types of the iso-surface kind's 3D parameters.
    static constexpr int DISPLAY_SURFACE = 0;
    static constexpr int DISPLAY_SURFACE_ATOMS = 1;
    static constexpr int DISPLAY_SURFACE_ATOMS_BONDS = 2;
    static constexpr int DISPLAY_ATOMS = 3;
    static constexpr int DISPLAY_ATOMS_BONDS = 4;
    // The largest side a thumbnail's reduced copy keeps.
    static constexpr int REDUCED_COPY_SIDE = 128;

    CImageIsoSurface();
    // Grid, triangles, vectors, 3D parameters and atoms with their bonds; a copy draws through a
    // handle of its own, once it is lent one.
    CImageIsoSurface(const CImageIsoSurface& other);
    CImageIsoSurface& operator=(const CImageIsoSurface&) = delete;
    ~CImageIsoSurface() override;

    const char* GetRuntimeClassName() const override { return "CImageIsoSurface"; }
    bool IsIsoSurface() const override { return true; }

    // The colour (0x00BBGGRR) and covalent radius in Bohr of an atomic number; any number not in
    // the table gives 9314FF and 2 Bohr.
    static COLORREF GetAutoAtomColor(int iAtomicNumber);
    static double GetAutoAtomRadius(int iAtomicNumber);

    // The value at grid indices, 0 outside the grid; a value set outside it is dropped.
    float GetValue(int x, int y, int z) const;
    void SetValue(int x, int y, int z, float value);
    // The grid of m_iNx x m_iNy x m_iNz values, zeroed; FALSE (with a log line) when the counts
    // are not positive or the memory is not there.
    BOOL AllocateData();
    // Every atom array for m_iAtoms atoms; FALSE when the count is negative or memory lacks.
    BOOL AllocateAtoms();
    // The float vectors from the Bohr doubles.
    void ConvertVectorsToAngstrom();
    // |V1 + V2| and |V1 - V2| in Angstrom.
    double GetDiagonalSum() const;
    double GetDiagonalDifference() const;
    // The source's triangles in place of these.
    void CopyTriangles(const CImageIsoSurface& source);
    // Colour, radius and visibility of every atom both have, and the sphere quality.
    void CopyAtomStyle(const CImageIsoSurface& source);

    // The atoms of the ".XV" file beside the grid file: its name cut at the last "." of the file
    // name (not of a folder), or the whole name when it has none, with ".XV" appended. No file,
    // or one that does not hold its atoms, gives no atoms; a count of 0 gives the atoms flag
    // with no atoms.
    void ReadXVFile(const CString& gridPath);
    static CString GetXVPath(const CString& gridPath);

    // Each atom moved by one period at most into the cell, by its fractional coordinates.
    void WrapAtomsIntoCell();
    // Each atom's partners among the 27 cells: those nearer than 1.3 times its nearest one,
    // itself in the centre cell left out, 20 at most.
    void ComputeBonds();
    // The triangles of the iso value, counted, then stored at their exact size.
    void ExtractIsoSurface(double lfIsoValue, bool bShowProgress);

    // Volume processes: each a new surface (the caller's) with the triangles of this iso value,
    // or null when its data cannot be had; this one is not changed.
    CImageIsoSurface* ReverseZ() const;
    // The value at (x, y, z) goes to (x + ox, y + oy, z + oz), each taken into the grid.
    CImageIsoSurface* ShiftData(int ox, int oy, int oz) const;
    CImageIsoSurface* ChangeXForZ() const;
    CImageIsoSurface* ChangeYForZ() const;
    // Nearest-point resampling to counts no larger than these; null for a larger or a non-positive
    // count.
    CImageIsoSurface* Resample(int nx, int ny, int nz, bool bShowProgress) const;
    // At most 128 points along each axis, for thumbnails; every count stays at least 1.
    CImageIsoSurface* CreateReducedCopy() const;

    // The constant-LDOS heights over a square of lfSize Angstrom with iPoints per line: a new image
    // (the caller's), or null after "Vector has zero size" for a size below 1e-6 Angstrom or a
    // singular cell.
    CImageSTM* CreateSTMTypeImage(double lfIsoValue, double lfSize, int iPoints, BOOL bFillDeepHoles) const;

    // Writes the LDOS grid file: the cell in Bohr, the mesh, and the values in records of 32.
    BOOL Serialize(CFile* pFile) override;

    // Renders at width x height when the redraw flag is set (the cache is kept otherwise) and
    // draws the cached picture at the point at its own size.
    using CZoltImage::Draw;
    void Draw(CDC* pDC, HDRAWDIB hDrawDib, int width, int height, POINT origin);
    // The preview buttons' drawing: Draw through the handle they lend (kept in m_hDrawDib).
    virtual void DrawPreview(CDC* pDC, HDRAWDIB* phDrawDib, int width, int height, const POINT* pOrigin);
    // The picture of width x height into the cache; FALSE (the redraw flag kept) when no OpenGL
    // context or no memory can be had.
    BOOL RenderToCache(int width, int height);
    // The cached picture as a BMP file, through a temporary beside it; FALSE without a picture or
    // when the file cannot be written.
    BOOL SaveBitmap(const CString& path) const;
    const BITMAPINFOHEADER* GetBitmapInfo() const { return m_pBitmapInfo.get(); }
    const BYTE* GetBitmapBits() const { return m_pBitmapBits.get(); }
    // The palette index of a value: the Z scale applied over the image's range of 0 to 1.
    int GetPaletteIndex(double lfValue) const;

    int m_iTriangles = 0;
    float m_fV1[3] = {};
    float m_fV2[3] = {};
    float m_fV3[3] = {};
    double m_lfV1[3] = {};
    double m_lfV2[3] = {};
    double m_lfV3[3] = {};
    int m_iNx = 0;
    int m_iNy = 0;
    int m_iNz = 0;
    std::unique_ptr<float[]> m_pfVertices;
    std::unique_ptr<float[]> m_pfNormals;
    std::unique_ptr<float[]> m_pfData;
    BOOL m_bAtoms = FALSE;
    int m_iAtoms = 0;
    std::unique_ptr<double[]> m_plfAtomPositions;
    std::unique_ptr<COLORREF[]> m_pAtomColors;
    std::unique_ptr<int[]> m_pbAtomColorAuto;
    std::unique_ptr<double[]> m_plfAtomRadii;
    std::unique_ptr<int[]> m_pbAtomRadiusAuto;
    std::unique_ptr<int[]> m_pbAtomVisible;
    std::unique_ptr<int[]> m_piAtomicNumbers;
    std::unique_ptr<int[]> m_piBonds;
    std::unique_ptr<int[]> m_piBondCount;
    int m_iSphereQuality = 18;
    int m_iCellsV1 = 1;
    int m_iCellsV2 = 1;
    int m_iCellsV3 = 1;
    C3DParam m_3DParam{C3DParam::KIND_ISO_SURFACE};
    std::unique_ptr<BYTE[]> m_pBitmapBits;
    std::unique_ptr<BITMAPINFOHEADER> m_pBitmapInfo;
    BOOL m_bRedraw = TRUE;
    HDRAWDIB m_hDrawDib = nullptr;
    double m_lfIsoValue = 1e-6;

private:
    // The Bohr cell matrix, row by row, its columns V1, V2, V3.
    void GetBohrMatrix(double matrix[9]) const;
    // The same in Angstrom.
    void GetAngstromMatrix(double matrix[9]) const;
    void CopyAtomsFrom(const CImageIsoSurface& other);
    // The axes exchanged: new axis a is old axis order[a], for the grid, the vectors and their
    // components and the cell counts; the new surface has no atoms.
    CImageIsoSurface* ExchangeAxes(const int order[3]) const;
    // A new default surface with the title, source name, 3D parameters, cell counts and iso value
    // of this one and the given mesh, its data allocated; null when it cannot be.
    CImageIsoSurface* NewSurfaceLike(int nx, int ny, int nz) const;

    // The scene (ImageIsoSurfaceScene.cpp), drawn with an OpenGL context current.
    void SetupProjection(int width, int height) const;
    void Render() const;
    void DrawAtoms() const;
    void DrawBonds() const;
    void DrawSurface() const;
    void DrawUnitCell() const;
};
