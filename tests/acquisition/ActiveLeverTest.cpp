#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/ActiveLever.h"
#include "common/NonAsciiIniFolderTest.h"
#include "foundation/IniFile.h"

namespace
{
// The lever file pair in a settings folder named with non-ASCII letters; the user file holds a
// lever of its own.
class ActiveLeverTest : public NonAsciiIniFolderTest
{
protected:
    void SetUp() override
    {
        NonAsciiIniFolderTest::SetUp();
        std::ofstream(m_iniFolder / "DefaultLever.ini", std::ios::binary)
            << "[Active lever]\r\n\r\n    Active lever name: Shipped\r\n\r\n"
               "[Shipped]\r\n\r\n    Lever force constant: 40\r\n    Lever shape: Rectangular\r\n"
               "    Lever resonance frequency: 300000\r\n";
    }
    void TearDown() override
    {
        SetLeverIniFile(nullptr);
        NonAsciiIniFolderTest::TearDown();
    }
    void WriteUserFile(const std::string& strActive) const
    {
        std::ofstream(m_iniFolder / "Lever.ini", std::ios::binary)
            << "[Active lever]\r\n\r\n"
            << strActive
            << "\r\n[Mine]\r\n\r\n    Lever L1: 200\r\n    Lever L2: 40\r\n    Lever force constant: 0.2\r\n"
               "    Lever resonance frequency: 13000\r\n    Tip length: 3\r\n    Tip radius: 20\r\n"
               "    Lever material: Silicon nitride\r\n    Lever shape: Triangular\r\n"
               "    Tip material: Silicon\r\n    Tip shape: Pyramidal\r\n";
    }
    static CActiveLever Loaded(int iHead, CIniFile& file)
    {
        SetLeverIniFile(&file);
        CActiveLever lever;
        lever.Load(iHead);
        SetLeverIniFile(nullptr);
        return lever;
    }
    static CActiveLever Loaded(int iHead)
    {
        CIniFile file("Lever.ini", "DefaultLever.ini");
        file.m_bSaveOnDestroy = false;
        return Loaded(iHead, file);
    }
};
} // namespace

TEST_F(ActiveLeverTest, TheHeadsKeyNamesTheLeverWhoseTenKeysAreRead)
{
    WriteUserFile("    Active lever name: Mine\r\n    Active 2nd head lever name: Shipped\r\n");
    const CActiveLever first = Loaded(0);
    EXPECT_EQ(first.GetName(), "Mine");
    EXPECT_DOUBLE_EQ(first.GetL1(), 200.0);
    EXPECT_DOUBLE_EQ(first.GetL2(), 40.0);
    EXPECT_DOUBLE_EQ(first.GetForceConstant(), 0.2);
    EXPECT_DOUBLE_EQ(first.GetResonanceFrequency(), 13000.0);
    EXPECT_DOUBLE_EQ(first.GetTipLength(), 3.0);
    EXPECT_DOUBLE_EQ(first.GetTipRadius(), 20.0);
    EXPECT_EQ(first.GetLeverMaterial(), "Silicon nitride");
    EXPECT_EQ(first.GetLeverShape(), "Triangular");
    EXPECT_EQ(first.GetTipMaterial(), "Silicon");
    EXPECT_EQ(first.GetTipShape(), "Pyramidal");

    // The second head's key; its lever is only in the shipped file, and what neither file holds
    // reads as 0 or empty.
    const CActiveLever second = Loaded(1);
    EXPECT_EQ(second.GetName(), "Shipped");
    EXPECT_DOUBLE_EQ(second.GetForceConstant(), 40.0);
    EXPECT_EQ(second.GetLeverShape(), "Rectangular");
    EXPECT_DOUBLE_EQ(second.GetResonanceFrequency(), 300000.0);
    EXPECT_DOUBLE_EQ(second.GetL1(), 0.0);
    EXPECT_TRUE(second.GetTipShape().IsEmpty());
}

TEST_F(ActiveLeverTest, AnEmptyNameReadsNoLeverAndLeavesTheFilesLeversAsTheyWere)
{
    // The settings files keep no section with an empty title: the lever of an empty name reads
    // as zeros and empty texts, and nothing is written for it.
    WriteUserFile("    Active lever name: \r\n");
    {
        CIniFile file("Lever.ini", "DefaultLever.ini");
        const CActiveLever lever = Loaded(0, file);
        EXPECT_TRUE(lever.GetName().IsEmpty());
        EXPECT_DOUBLE_EQ(lever.GetForceConstant(), 0.0);
        EXPECT_TRUE(lever.GetTipShape().IsEmpty());
        file.SetString("", "Tip shape", "Cone");
        EXPECT_TRUE(file.GetString("", "Tip shape").IsEmpty());
    }
    CIniFile saved("Lever.ini", "DefaultLever.ini");
    saved.m_bSaveOnDestroy = false;
    EXPECT_DOUBLE_EQ(saved.GetNumber("Mine", "Lever force constant"), 0.2);
    EXPECT_EQ(saved.GetString("Mine", "Tip shape"), "Pyramidal");
    EXPECT_EQ(saved.GetString("Active lever", "Active lever name"), "");
}

TEST_F(ActiveLeverTest, WithoutTheFileNothingIsLoaded)
{
    CActiveLever lever;
    lever.SetTipShape("Kept");
    lever.Load(0);
    EXPECT_EQ(lever.GetTipShape(), "Kept");
    EXPECT_DOUBLE_EQ(lever.GetForceConstant(), 0.0);
}
