#pragma once

#include <memory>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;

// The volume data set of the 3D view as the grid and atom readers fill it, one builder per data
// set. The 3D view registers the maker of its data sets; until it does, the rows of these files
// refuse them as an import that is not available.
class CIsoSurfaceBuilder
{
public:
    virtual ~CIsoSurfaceBuilder() = default;

    // The three lattice vectors, each of three coordinates, kept as doubles; the copy makes the
    // float vectors the drawing uses.
    virtual void SetLatticeVectors(const double alfVectors[3][3]) = 0;
    virtual void CopyLatticeToFloats() = 0;

    // The grid of nx x ny x nz values: sized, then allocated (false when it cannot be), then set
    // point by point.
    virtual void SetGridSize(int nx, int ny, int nz) = 0;
    virtual bool AllocateGrid() = 0;
    virtual void SetGridValue(int x, int y, int z, float value) = 0;
    // Consecutive values of the grid of the size from point llFirst on, x fastest, then y, then z,
    // all inside the grid; by default point by point.
    virtual void SetGridValues(const int size[3], LONGLONG llFirst, const float* pValues, LONGLONG llCount);
    virtual void SetGridFlag() = 0;

    // Lets the data set derive its own values from what the readers set.
    virtual void Update() = 0;
    // The lattice and atoms of the file of the same path with the extension ".XV".
    virtual void ReadCompanionAtoms(const CString& path) = 0;

    // The atom table: its count, then allocated (false when it cannot be), then atom by atom
    // the species and position, the colour and radius of the species, and the display flags.
    virtual void SetAtomCount(int nAtoms) = 0;
    virtual bool AllocateAtoms() = 0;
    virtual void SetAtom(int iAtom, int iSpecies, const double alfPosition[3]) = 0;
    virtual void DeriveAtomColour(int iAtom) = 0;
    virtual void DeriveAtomRadius(int iAtom) = 0;
    virtual void SetAtomFlags(int iAtom) = 0;
    // The bonds between the atoms and the drawing's preparation, after the whole table.
    virtual void FindBonds() = 0;
    virtual void PrepareAtoms() = 0;
    virtual void SetAtomsFlag() = 0;

    // The finished data set, owned by the caller from now on.
    virtual CGraph* ReleaseGraph() = 0;
};

// A new builder, or null when the data set cannot be made.
using IsoSurfaceBuilderMaker_t = std::unique_ptr<CIsoSurfaceBuilder> (*)();

// Null while no 3D view is registered.
IsoSurfaceBuilderMaker_t GetIsoSurfaceBuilderMaker();
void SetIsoSurfaceBuilderMaker(IsoSurfaceBuilderMaker_t pMaker);
