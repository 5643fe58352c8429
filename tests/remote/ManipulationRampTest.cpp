#include <gtest/gtest.h>

#include <string>

#include "litho/LithoDrawingConfig.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstDoRamp.h"
#include "remote/ManipulationRamp.h"

namespace
{
// A configuration whose start and finish parts are compiled from the statements.
std::unique_ptr<CLithoDrawingConfig> MakeConfig(const std::string& start, const std::string& finish)
{
    auto pConfig = std::make_unique<CLithoDrawingConfig>("Ramps");
    for (const bool bStart : {true, false})
    {
        CLithoCompiler compiler;
        const std::string text = "begin\nfloat x\ninteger n\n" + (bStart ? start : finish) + "end\n";
        CLithoInstBlock* pBlock = compiler.CompileText(CString(text.c_str()));
        EXPECT_NE(pBlock, nullptr) << text
                                   << (compiler.GetErrorCount() > 0 ? compiler.GetError(0).GetString() : "");
        pConfig->SetBlock(pBlock, bStart);
    }
    return pConfig;
}

// A ramp whose first input channel has the name, which tells the ramps apart.
std::string Ramp(const char* pszInput)
{
    return std::string("DoRamp(InputChannels = ('") + pszInput +
           "', 'Topo'), OutputChannel = 'Bias', NumPoints = 3, RampAmplitude = 1, Speed = 2)\n";
}

std::string InputOf(const CLithoInstDoRamp* pRamp)
{
    if (pRamp == nullptr || pRamp->GetInputChannels() == nullptr || pRamp->GetInputChannels()[0] == nullptr)
        return "";
    return pRamp->GetInputChannels()[0]->m_strText.GetString();
}
} // namespace

// The ramp is looked for depth first through blocks, both branches and loop bodies, the start part
// before the finish part; without one the run records no curve and the channels stay.
TEST(ManipulationRampTest, TheFirstRampOfTheConfigurationIsFound)
{
    struct Case_t
    {
        const char* pszName;
        std::string start;
        std::string finish;
        const char* pszFound;
    };
    const Case_t cases[] = {
        {"no ramp", "x = 1;\n", "Line(End = (1, 2))\n", ""},
        {"top level", Ramp("A"), "", "A"},
        {"start before finish", "x = 1;\n" + Ramp("A"), Ramp("B"), "A"},
        {"only in the finish part", "x = 1;\n", Ramp("B"), "B"},
        {"nested block before a later ramp", "begin\nbegin\n" + Ramp("A") + "end\nend\n" + Ramp("B"), "",
         "A"},
        {"then branch before else",
         "if (x > 1) then begin\n" + Ramp("A") + "end else begin\n" + Ramp("B") + "end\n", "", "A"},
        {"else branch", "if (x > 1) then x = 2; else begin\n" + Ramp("B") + "end\n", "", "B"},
        {"for body", "for (n = 1 to 3) do begin\n" + Ramp("A") + "end\n", "", "A"},
        {"while body", "while (x < 3) do begin\n" + Ramp("A") + "x = x + 1;\nend\n", "", "A"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const auto pConfig = MakeConfig(c.start, c.finish);
        const bool bFound = *c.pszFound != 0;
        EXPECT_EQ(InputOf(FindManipulationRamp(pConfig.get())), c.pszFound);
        int iInput = 7;
        int iOutput = 9;
        EXPECT_EQ(FindManipulationRampChannels(pConfig.get(), &iInput, &iOutput), bFound);
        if (!bFound)
        {
            EXPECT_EQ(iInput, 7);
            EXPECT_EQ(iOutput, 9);
        }
    }
    EXPECT_EQ(FindManipulationRamp(nullptr), nullptr);
    const CLithoDrawingConfig uncompiled("Uncompiled");
    EXPECT_FALSE(FindManipulationRampChannels(&uncompiled, nullptr, nullptr));
}
