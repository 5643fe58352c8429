#include "litho/compiler/PolynomialLithoCompiler.h"

namespace
{
struct ValueFunction_t
{
    const char* pszName;
    int iCode;
    int iResultType;
};

constexpr ValueFunction_t VALUE_FUNCTIONS[] = {
    {"getvalue", POLY_CODE_GET_VALUE, POLY_TYPE_FLOAT},
    {"readdigitalbyte", POLY_CODE_READ_DIGITAL_BYTE, POLY_TYPE_INTEGER},
    {"readdigitalbit", POLY_CODE_READ_DIGITAL_BIT, POLY_TYPE_INTEGER}};
} // namespace

void CPolynomialLithoCompiler::InitInfo()
{
    CPolynomialCompiler::InitInfo();
    GetInfo()->AddDataType(POLY_TYPE_STRING, "String");
    for (const ValueFunction_t& function : VALUE_FUNCTIONS)
    {
        const _PolynomialCompilerPrototype_t prototype = MakePrototype(function.iResultType);
        GetInfo()->AddFunction(function.iCode, function.pszName, &prototype, 1, 0, 1);
    }
}
