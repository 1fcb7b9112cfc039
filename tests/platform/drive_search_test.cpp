#include "platform/drive_search.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvala {
namespace {

using testing::TempFolder;

// Sub-folders only, in the three listings; the file system's order is not fixed, so each
// sub-folder's own line must come before its contents and the lines are compared sorted.
TEST(ListSubdirectories, ListsSubfoldersByNamePathOrTree)
{
    TempFolder folder;
    folder.write("Blue/scheme.ini", "");
    folder.write("Blue/Parts/Deep/picture.gif", "");
    folder.write("Classic/scheme.ini", "");
    folder.write("readme.txt", "");
    const std::string root = folder.path().string() + "\\";

    const auto sorted = [](std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(sorted(ListSubdirectories(root, SubfolderListing::Names)), (std::vector<std::string>{"Blue", "Classic"}));
    EXPECT_EQ(sorted(ListSubdirectories(root, SubfolderListing::Paths)),
              (std::vector<std::string>{root + "Blue", root + "Classic"}));

    const std::vector<std::string> tree = ListSubdirectories(root, SubfolderListing::Tree);
    EXPECT_EQ(sorted(tree), (std::vector<std::string>{root + "Blue", root + "Blue\\Parts", root + "Blue\\Parts\\Deep",
                                                      root + "Classic"}));
    const auto at = [&](const std::string& line) { return std::find(tree.begin(), tree.end(), line) - tree.begin(); };
    EXPECT_LT(at(root + "Blue"), at(root + "Blue\\Parts"));
    EXPECT_LT(at(root + "Blue\\Parts"), at(root + "Blue\\Parts\\Deep"));

    EXPECT_TRUE(ListSubdirectories(root + "missing\\", SubfolderListing::Names).empty());
}

}  // namespace
}  // namespace corvala
