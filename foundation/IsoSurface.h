#pragma once

// The surface on which a scalar field sampled on a periodic 3D grid equals an iso value, as
// triangles with a normal at every corner, by marching tetrahedra. Sample (i, j, k) of an
// na x nb x nc grid is values[(k nb + j) na + i]; index na wraps to 0, and so on. The cell is an
// origin and the matrix M (row by row) whose columns are the cell vectors a, b, c; grid indices
// map to space by origin + M diag(1/na, 1/nb, 1/nc) (i, j, k). A triangle record is 9 floats, its
// three corners one after the other; the normal at a corner is the negated gradient of the field,
// not normalised.

// Counts the triangles without storing them.
inline constexpr int ISO_SURFACE_COUNT = 0;
// Writes triangle t (from 1, in counting order) into record t - 1 of both arrays.
inline constexpr int ISO_SURFACE_FILL = 1;
// The largest count the 3D view asks for before it allocates.
inline constexpr int ISO_SURFACE_MAX_TRIANGLES = 100000000;

// The counter starts at 0 and ends as the number of triangles; the arrays (mode ISO_SURFACE_FILL)
// hold iMaximum records. 0 when every cube was walked, 1 when the maximum stopped the extraction
// (the counter holds the maximum), -1 for arguments it cannot take (no values, a grid dimension
// below 1, a negative maximum, arrays missing for records to fill, an iso value that is not a
// number) or without memory for its work, -2 for a sample that is not finite (with a log line;
// nothing is counted). With bShowProgress a status-bar progress "Calculating isosurface" steps
// once per value of k.
int ExtractIsoSurface(const float origin[3], const float matrix[9], int na, int nb, int nc,
                      const float* pValues, float fIsoValue, bool bShowProgress, int* pCount, int iMaximum,
                      int iMode, float* pPositions, float* pNormals);

// A corner of a cube: its position, its value and the gradient of the field there.
struct IsoSurfaceCorner_t
{
    float afPosition[3];
    float fValue;
    float afGradient[3];
};

// The triangles of one cube: five tetrahedra of at most two triangles each.
struct IsoSurfaceTriangles_t
{
    static constexpr int MAX_TRIANGLES = 10;
    int nCount = 0;
    // Positions and normals of each triangle, 9 floats each.
    float aafPositions[MAX_TRIANGLES][9];
    float aafNormals[MAX_TRIANGLES][9];
};

// Splits the cube of corners 1 to 8 (corner - 1 = 4 di + 2 dj + dk) into five tetrahedra along the
// diagonals of parity (i + j + k) mod 2 and appends their triangles.
void IsoSurfaceCube(const IsoSurfaceCorner_t (&corners)[8], int iParity, float fIsoValue,
                    IsoSurfaceTriangles_t& triangles);
// Appends the triangles of one tetrahedron; a value equal to the iso value counts as below it.
void IsoSurfaceTetrahedron(const IsoSurfaceCorner_t* const (&apCorners)[4], float fIsoValue,
                           IsoSurfaceTriangles_t& triangles);
