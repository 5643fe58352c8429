#include "dsp/ApproachTypeCodes.h"

namespace
{
struct ApproachType_t
{
    const char* pszName;
    int iCode;
};

// No name has code 5; "DC Motor" and "Burleigh" share 11.
constexpr ApproachType_t APPROACH_TYPES[] = {
    {"None", 0},
    {"Beetle", 1},
    {"Inertial Box Coarse XY Motion", 2},
    {"Coarse XY motion", 3},
    {"Omicron", 4},
    {"Inertial", 6},
    {"Omicron Large Sample", 7},
    {"NC-AFM Interface", 8},
    {"Optical Fiber Motion", 9},
    {"Attocube", 10},
    {"DC Motor", 11},
    {"Burleigh", 11},
    {"Omicron STM 1", 12},
    {"Molecular Imaging Interface", 13},
    {"NC-AFM HVB", 14},
    {"Omicron NC-AFM", 15},
    {"Mirror motion", 16},
    {"Inertial box", 17},
    {"Low temperature ZQK", 18},
    {"Multiple Motor", 19},
    {"Multiple Piezomotor", 20},
    {"UNISOKU", 21},
    {"Multiple DC Motor", 22},
    {"Multiple DC Motor B", 23},
    {"Pellumar", 24},
    {"Veeco", 25},
    {"Inertial Custom", 26},
    {"Inch Walker", 27},
    {"Omicron STM 1 Kvlm", 28},
    {"Molecular Imaging Interface Steps", 29},
};
} // namespace

int GetApproachTypeCode(const CString& name)
{
    for (const ApproachType_t& type : APPROACH_TYPES)
        if (name == type.pszName)
            return type.iCode;
    return -1;
}
