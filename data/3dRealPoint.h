#pragma once

// A point in space.
class C3dRealPoint
{
public:
    C3dRealPoint() = default;
    C3dRealPoint(double lfX, double lfY, double lfZ) : x(lfX), y(lfY), z(lfZ) {}
    C3dRealPoint(const C3dRealPoint&) = default;
    C3dRealPoint& operator=(const C3dRealPoint&) = default;
    virtual ~C3dRealPoint() = default;

    double Distance(const C3dRealPoint& other) const;
    // A sort order with the highest point first: -1 when a is higher than b, 1 when lower, else 0.
    static int CompareZDescending(const C3dRealPoint& a, const C3dRealPoint& b);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
