#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/TemporaryFolder.h"
#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltDoc.h"

namespace
{
namespace fs = std::filesystem;

// Puts the process into a folder for the test's length.
class CWorkingFolder
{
public:
    explicit CWorkingFolder(const fs::path& folder) : m_previous(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~CWorkingFolder() { fs::current_path(m_previous); }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

private:
    fs::path m_previous;
};

TEST(ZoltDoc, ADocumentStartsAtTheRootAndLeavesTheCurrentDirectoryAlone)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const fs::path deep = folder.Path() / "data" / "scans";
    fs::create_directories(deep);
    const CWorkingFolder working(deep);
    const fs::path before = fs::current_path();

    ASSERT_EQ(CRuntimeClass::FromName("CZoltDoc"), RUNTIME_CLASS(CZoltDoc));
    const std::unique_ptr<CCmdTarget> pObject(RUNTIME_CLASS(CZoltDoc)->CreateObject());
    const auto* pDoc = dynamic_cast<const CZoltDoc*>(pObject.get());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_strFolder, "/");
    EXPECT_TRUE(pDoc->m_strFileType.IsEmpty());
    EXPECT_TRUE(pDoc->m_strFileMask.IsEmpty());
    EXPECT_TRUE(pDoc->m_arrFileItems.empty());
    EXPECT_TRUE(pDoc->m_strExtra.IsEmpty());
    EXPECT_EQ(fs::current_path(), before);
}
} // namespace
