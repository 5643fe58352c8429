#pragma once

#include "litho/expression/PolynomialCompiler.h"

// The expression compiler of the lithography language: the base one, text values, and the three
// functions whose value a lithography instruction measures (getvalue, readdigitalbyte and
// readdigitalbit). Their argument lists are statement arguments, which the lithography compiler
// parses as the compiler's sink.
class CPolynomialLithoCompiler : public CPolynomialCompiler
{
public:
    ~CPolynomialLithoCompiler() override = default;

    void InitInfo() override;
};
