#pragma once

#include "platform/win/Point.h"

// A point of doubles: positions on images and curves, in designs and in hit tests.
class CRealPoint
{
public:
    CRealPoint() = default;
    CRealPoint(double initX, double initY) : x(initX), y(initY) {}
    CRealPoint(const POINT& point) : x(point.x), y(point.y) {}

    CRealPoint& operator=(const POINT& point);

    CRealPoint operator+(const CRealPoint& other) const { return CRealPoint(x + other.x, y + other.y); }
    CRealPoint operator-(const CRealPoint& other) const { return CRealPoint(x - other.x, y - other.y); }
    CRealPoint operator*(double f) const { return CRealPoint(x * f, y * f); }
    bool operator==(const CRealPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CRealPoint& other) const { return !(*this == other); }
    bool operator==(const POINT& other) const { return *this == CRealPoint(other); }
    bool operator!=(const POINT& other) const { return !(*this == other); }

    double Distance(const CRealPoint& other) const;
    // Rotates the point about the origin, counter-clockwise for a positive angle in degrees.
    void Rotate(double lfAngle);
    // 1 to 4; the origin and the negative x axis are in quadrant 2, the positive x axis in quadrant 1.
    int GetQuadrant() const;
    // Each coordinate truncated toward zero.
    CPoint ToPoint() const;
    // Each coordinate to the nearest integer, halves going up.
    CPoint ToPointRounded() const;
    // Distance to the segment a-b. pFoot receives the foot of the perpendicular on the line through a and
    // b, truncated, also when the nearest point of the segment is an end.
    double DistanceToSegment(const CRealPoint& a, const CRealPoint& b, CPoint* pFoot = nullptr) const;

    double x = 0.0;
    double y = 0.0;
};
