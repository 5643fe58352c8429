#include <gtest/gtest.h>

#include <string>

#include "platform/win/Resources.h"
#include "resources/Resource.h"
#include "shell/ResourceInfo.h"

TEST(ResourceInfoTest, BuiltInHeaderNamesTheProgramsIdentifiers)
{
    const CResourceInfo info;
    EXPECT_EQ(info.GetIdName(ID_DATA_ADQUISITION), "ID_DATA_ADQUISITION");
    EXPECT_EQ(info.GetIdName(40081), "ID_DATA_ADQUISITION");
    EXPECT_EQ(info.GetIdName(IDR_USER_FILE_RESOURCE_H), "IDR_USER_FILE_RESOURCE_H");
    EXPECT_EQ(info.GetIdName(1), "IDOK");
    EXPECT_EQ(info.GetIdName(12321), "ID_APPLY_NOW");
    EXPECT_EQ(info.GetIdName(12325), "ID_WIZFINISH");
    // The acquisition frame's commands of the coarse XY panel and the gamepad's help.
    EXPECT_EQ(info.GetIdName(ID_XY_COARSE_MOTION), "ID_XY_COARSE_MOTION");
    EXPECT_EQ(info.GetIdName(ID_JOYSTICK_HELP), "ID_JOYSTICK_HELP");
    // Inside the table but not defined: no name at all.
    EXPECT_EQ(info.GetIdName(5000), "");
    EXPECT_EQ(info.GetIdName(57601), "ID_FILE_OPEN");
    EXPECT_EQ(info.GetIdName(57625), "ID_FILE_MRU_FILE10");
    EXPECT_EQ(info.GetIdName(65280), "AFX_IDM_FIRST_MDICHILD");
    EXPECT_EQ(info.GetIdName(70000), "<0x11170>");
    EXPECT_EQ(info.GetIdName(-1), "<0xffffffff>");
}

// The whole header, not only the part the reader takes: a definition added below the editor's
// section would be logged by its number.
TEST(ResourceInfoTest, EveryDefinitionOfTheBuiltInHeaderMapsBackToItsName)
{
    HRSRC hResource = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_USER_FILE_RESOURCE_H), "USER_FILE");
    ASSERT_NE(hResource, nullptr);
    const auto* pBytes = static_cast<const char*>(LockResource(LoadResource(nullptr, hResource)));
    const CString header(pBytes, static_cast<int>(SizeofResource(nullptr, hResource)));
    const CResourceInfo info;
    int definitions = 0;
    int start = 0;
    while (start < header.GetLength())
    {
        int end = header.Find('\n', start);
        if (end < 0)
            end = header.GetLength();
        CString line = header.Mid(start, end - start);
        start = end + 1;
        line.Trim();
        CString name;
        int value = 0;
        if (!CResourceInfo::ParseDefineLine(line, &name, &value) || name.Find("_APS_") == 0)
            continue;
        ++definitions;
        ASSERT_LT(value, CResourceInfo::RESOURCE_ID_TABLE_SIZE) << name.GetString();
        EXPECT_EQ(info.GetIdName(value), name) << value;
    }
    EXPECT_GT(definitions, 10);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_USER_FILE_RESOURCE_H), "PNG_FILE"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1), "USER_FILE"), nullptr);
}

TEST(ResourceInfoTest, OnlyPlainDecimalDefinitionsCount)
{
    const struct
    {
        const char* pszLine;
        bool bDefinition;
        const char* pszName;
        int iValue;
    } cases[] = {
        {"#define ID_X 5", true, "ID_X", 5},
        {"#define\tID_TAB\t\t40081", true, "ID_TAB", 40081},
        {"#define ID_NEGATIVE -3", true, "ID_NEGATIVE", -3},
        {"#define ID_HEX 0x10", false, "", 0},
        {"#define ID_COMMENT 5 // the fifth", false, "", 0},
        {"#define ID_PAREN (5)", false, "", 0},
        {"#define ID_SUFFIX 5L", false, "", 0},
        {"#define ID_HUGE 99999999999", false, "", 0},
        {"#define ID_ALONE", false, "", 0},
        {"# define ID_X 5", false, "", 0},
        {"//{{NO_DEPENDENCIES}}", false, "", 0},
    };
    for (const auto& entry : cases)
    {
        CString name;
        int value = 0;
        EXPECT_EQ(CResourceInfo::ParseDefineLine(entry.pszLine, &name, &value) != FALSE, entry.bDefinition)
            << entry.pszLine;
        if (entry.bDefinition)
        {
            EXPECT_EQ(name, entry.pszName);
            EXPECT_EQ(value, entry.iValue);
        }
    }
}

TEST(ResourceInfoTest, HeaderIsReadUpToTheEditorsSectionOrTheFirstIdentifierBeyondTheTable)
{
    CResourceInfo info;
    info.ParseHeader("#define ID_FIRST 100\r\n"
                     "\n"
                     "  #define ID_INDENTED 101  \r\n"
                     "#define ID_HEX_VALUE 0x66\n"
                     "#define ID_REPLACED 100\n"
                     "#define MY_OK 1\n"
                     "#define ID_NEGATIVE -2\n"
                     "#define ID_BEYOND 40468\n"
                     "#define ID_AFTER_BEYOND 103\n");
    EXPECT_EQ(info.GetIdName(100), "ID_REPLACED");
    EXPECT_EQ(info.GetIdName(101), "ID_INDENTED");
    EXPECT_EQ(info.GetIdName(102), "");
    EXPECT_EQ(info.GetIdName(1), "IDOK");
    EXPECT_EQ(info.GetIdName(103), "");
    EXPECT_EQ(info.GetIdName(40468), "<0x9e14>");

    info.ParseHeader("#define ID_BEFORE 200\n#ifdef APSTUDIO_INVOKED\n#define ID_PRIVATE 201\n");
    EXPECT_EQ(info.GetIdName(200), "ID_BEFORE");
    EXPECT_EQ(info.GetIdName(201), "");
    EXPECT_EQ(info.GetIdName(100), "");
}
