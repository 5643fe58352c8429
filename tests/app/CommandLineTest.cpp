#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Files.h"

// The system hands the arguments over in UTF-8; the program holds its names in Windows-1252.
TEST(CommandLineTest, NamesAreConvertedOnceAndThoseWindows1252CannotHoldAreSetApart)
{
    char szCurrent[MAX_PATH + 1] = {};
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, szCurrent), 0u);
    const CString strCurrent = szCurrent;
    std::vector<std::string> arguments = {"zolt",
                                          "/data/Gr\xC3\xB6\xC3\x9F"
                                          "e.stp",
                                          "-platform",
                                          "offscreen",
                                          "scan*1.stp",
                                          "/data/\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.stp",
                                          "-style=fusion",
                                          ""};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    std::vector<CString> unreachable;
    const std::vector<CString> files =
        CommandLineFiles(static_cast<int>(argv.size()), argv.data(), &unreachable);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "/data/Gr\xF6\xDF"
                        "e.stp");
    EXPECT_EQ(files[1], strCurrent + "/scan*1.stp");
    ASSERT_EQ(unreachable.size(), 1u);
    EXPECT_EQ(unreachable[0], "/data/??????.stp");
}
