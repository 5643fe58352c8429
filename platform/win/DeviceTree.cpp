#include "platform/win/DeviceTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/win/LogSink.h"

namespace
{
namespace fs = std::filesystem;

// sysfs is a tree without loops when links are not followed; the bound only guards a broken one.
constexpr int MAX_TREE_DEPTH = 32;

std::mutex g_rootMutex;
CString g_strRoot;

CString CurrentRoot()
{
    const std::lock_guard<std::mutex> lock(g_rootMutex);
    return g_strRoot.IsEmpty() ? CString(DEVICE_TREE_DEFAULT_ROOT) : g_strRoot;
}

CString FirstLineOf(const fs::path& path)
{
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line))
        return CString();
    return CString(line.c_str()).Trim();
}

CString LinkNameOf(const fs::path& path)
{
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    return error ? CString() : CString(target.filename().string().c_str());
}

CString DevNameOf(const fs::path& folder)
{
    std::ifstream file(folder / "uevent");
    std::string line;
    const std::string key = "DEVNAME=";
    while (std::getline(file, line))
        if (line.compare(0, key.size(), key) == 0)
            return CString(line.substr(key.size()).c_str()).Trim();
    return CString();
}

void EnumerateLevel(const fs::path& folder, const fs::path& base, const CString& strParentProduct, int iDepth,
                    std::vector<DeviceNode_t>& nodes)
{
    if (iDepth > MAX_TREE_DEPTH)
        return;
    std::vector<fs::path> children;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            children.push_back(it->path());
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children)
    {
        DeviceNode_t node;
        node.strDeviceId = fs::relative(child, base, error).string().c_str();
        node.strClass = LinkNameOf(child / "subsystem");
        node.strDriver = LinkNameOf(child / "driver");
        node.strProduct = FirstLineOf(child / "product");
        node.strManufacturer = FirstLineOf(child / "manufacturer");
        node.strDevName = DevNameOf(child);
        node.strParentProduct = strParentProduct;
        const CString strProductBelow = node.strProduct.IsEmpty() ? strParentProduct : node.strProduct;
        if (!node.strClass.IsEmpty())
            nodes.push_back(node);
        EnumerateLevel(child, base, strProductBelow, iDepth + 1, nodes);
    }
}
} // namespace

std::vector<DeviceNode_t> EnumerateDeviceTree()
{
    std::vector<DeviceNode_t> nodes;
    const fs::path base = fs::path(CurrentRoot().GetString()) / "devices";
    std::error_code error;
    if (!fs::is_directory(base, error))
    {
        LogMessage("[EnumerateDeviceTree] Cannot read the device tree %s", base.string().c_str());
        return nodes;
    }
    EnumerateLevel(base, base, CString(), 0, nodes);
    return nodes;
}

void SetDeviceTreeRoot(const CString& strRoot)
{
    const std::lock_guard<std::mutex> lock(g_rootMutex);
    g_strRoot = strRoot;
}
