#pragma once

// Plane and space geometry. Space vectors are three doubles (x, y, z); 3 x 3 matrices are nine
// values row by row (element (r, c) at 3r + c). Angles come in degrees unless said otherwise, with
// pi in single precision (3.1415927). Degenerate input (a zero side, parallel lattice vectors, a
// singular matrix) divides by zero and gives infinities or NaN.

void CrossProduct(const double a[3], const double b[3], double out[3]);
double DotProduct(const double a[3], const double b[3]);
double VectorLength(const double a[3]);
// c = a x b and the angle between a and b; the angle is 0 when either vector has no length.
void AngleBetweenVectors(const double a[3], const double b[3], double c[3], double* pAngle);
// The angle at A between AB and AC.
double AngleAtVertex(double ax, double ay, double bx, double by, double cx, double cy);
// The angle at A of the triangle ABC in radians, by the law of cosines.
double TriangleAngle(double ax, double ay, double bx, double by, double cx, double cy);
// Positive when A, B, C turn counter-clockwise, 0 when they lie on one line.
double Orientation2D(double ax, double ay, double bx, double by, double cx, double cy);
// s and t with P + s U + t V = Q, pivoting on the larger of ux and uy.
void SolveInBasis2D(double px, double py, double ux, double uy, double vx, double vy, double qx, double qy,
                    double* pS, double* pT);

// A lattice in the plane of an image, in physical units: an origin and two lattice vectors.
struct LatticeFrame_t
{
    double ox;
    double oy;
    double ux;
    double uy;
    double vx;
    double vy;
};
// The lattice coordinates of a pixel of an image of columns x rows pixels over width x height.
void PixelToLattice(int columns, int rows, const LatticeFrame_t& frame, double width, double height,
                    double px, double py, double* pS, double* pT);
// The pixel (column, row) of lattice coordinates, rounded halves up.
void LatticeToPixel(int columns, int rows, const LatticeFrame_t& frame, double width, double height, double s,
                    double t, int anPixel[2]);
// The unit vector of polar angle theta and azimuth phi (degrees), in single precision.
void SphericalToCartesian(float theta, float phi, float out[3]);
// (a + ib)(c + id); a null output is skipped.
void ComplexMultiply(double a, double b, double c, double d, double* pReal, double* pImaginary);
// M^-1 by cofactors: each row of the adjugate divided by its own expansion of the determinant.
// In and out may be the same array.
void Inverse3x3(const double m[9], double out[9]);
// (M^-1)^T in single precision, times 2 pi for mode 1 (the reciprocal lattice). In and out may be
// the same array.
void InverseTransposed3x3(const float m[9], float out[9], int iMode);
// The mean over the points 0 .. n - 2 of each one's distance to its nearest other point (all n
// considered), divided by n - 1; 0 for fewer than two points.
double GetMeanNearestNeighbourDistance(const double* pX, const double* pY, int n);
