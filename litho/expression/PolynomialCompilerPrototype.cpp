#include "litho/expression/PolynomialCompilerPrototype.h"

int GetConversionCost(int iFromType, int iToType)
{
    if (iFromType == iToType)
        return 0;
    if (iToType == POLY_TYPE_FLOAT && (iFromType == POLY_TYPE_INTEGER || iFromType == POLY_TYPE_LOOPVAR))
        return 1;
    if (iFromType == POLY_TYPE_FLOAT && iToType == POLY_TYPE_INTEGER)
        return 11;
    return -1;
}
