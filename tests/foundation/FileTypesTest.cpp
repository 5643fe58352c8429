#include <gtest/gtest.h>

#include "foundation/FileTypes.h"

TEST(FileTypesTest, NamesAndIndexesOfTheTable)
{
    EXPECT_EQ(GetFileTypeName(0), "SPM Image File Type");
    EXPECT_EQ(GetFileTypeName(18), "Zolt session file File Type");
    EXPECT_EQ(GetFileTypeName(19), "Group File Type");
    EXPECT_EQ(GetFileTypeName(20), "All File Type");
    EXPECT_EQ(GetFileTypeName(21), "");
    EXPECT_EQ(GetFileTypeName(-1), "");

    EXPECT_EQ(GetFileTypeIndex("Group File Type"), 19);
    EXPECT_EQ(GetFileTypeIndex("group file type"), 0);
    EXPECT_EQ(GetFileTypeIndex(""), 0);
    for (int index = 0; index < FILE_TYPE_COUNT; ++index)
        EXPECT_EQ(GetFileTypeIndex(GetFileTypeName(index)), index);
}

TEST(FileTypesTest, OpenFilesFilterHoldsTheAskedEntriesInOrder)
{
    EXPECT_EQ(GetOpenFilesFilter(true, false), CString("SPM Images (") + IMAGE_FILES_PATTERNS + ")|" +
                                                   IMAGE_FILES_PATTERNS + "|All Files (*.*)|*.*||");
    EXPECT_EQ(GetOpenFilesFilter(true, true), CString("SPM Images (") + IMAGE_FILES_PATTERNS + ")|" +
                                                  IMAGE_FILES_PATTERNS + "|Curve Files (" +
                                                  CURVE_FILES_PATTERNS + ")|" + CURVE_FILES_PATTERNS +
                                                  "|All Files (*.*)|*.*||");
    EXPECT_EQ(GetOpenFilesFilter(false, false), "All Files (*.*)|*.*||");
}
