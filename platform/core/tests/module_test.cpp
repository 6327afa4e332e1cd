// TModule: where a bare name is looked for (and where not), what a missing
// or unloadable file gives, the exported resources, and unloading.
#include "platform/core/module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testsupport/tempdir.h"

namespace {

const std::string kDir = CORE_TEST_MODULE_DIR;
constexpr char kName[] = "testresources.so";

// Linux lists every file mapped into the process in /proc/self/maps, so finding the path there
// tells whether the library is loaded, independently of what TModule reports.
bool mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  const std::string all{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return all.find(path) != std::string::npos;
}

class ModuleTest : public ::testing::Test {
 protected:
  // Takes back the pointer to dirs_ before the fixture, and dirs_ with it, is destroyed.
  void TearDown() override { plat::setModuleDirectoriesForTesting(nullptr); }
  // The module code is given a pointer, not a copy, so the list is first moved into a member that
  // lives until TearDown.
  void searchIn(std::vector<std::string> dirs) {
    dirs_ = std::move(dirs);
    plat::setModuleDirectoriesForTesting(&dirs_);
  }
  std::vector<std::string> dirs_;
};

TEST_F(ModuleTest, ABareNameIsFoundInTheSearchDirectoriesInOrder) {
  plat::testing::TempDir first;
  // The first directory is empty, so the search has to go on to the second.
  searchIn({first.path(), kDir});
  TModule module(kName);
  ASSERT_TRUE(module.IsLoaded());
  EXPECT_EQ(module.GetPath(), kDir + "/" + kName);

  // The address is usable only while module keeps the library loaded.
  auto answer = reinterpret_cast<int (*)()>(module.GetProcAddress("ModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(module.GetProcAddress("NoSuchFunction"), nullptr);

  const void* data = nullptr;
  std::size_t size = 0;
  ASSERT_TRUE(module.FindResource(2, 7, &data, &size));
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), "seven");
  // A failed lookup also clears both outputs, which still hold the values of the successful one
  // above.
  EXPECT_FALSE(module.FindResource(2, 8, &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

// The program's own directories only: not the current directory, not the
// loader's path; a name with a directory part as it stands.
TEST_F(ModuleTest, ANameIsLookedForNowhereElse) {
  plat::testing::TempDir empty;
  searchIn({empty.path()});
  const auto cwd = std::filesystem::current_path();
  // The library now lies in the current directory but not in the search list, so loading it would
  // prove that the current directory is searched.
  std::filesystem::current_path(kDir);
  EXPECT_FALSE(TModule(kName).IsLoaded());
  // Restored before the next check; the expectation above does not end the test when it fails, so
  // this line is still reached.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(TModule((kDir + "/" + kName).c_str()).IsLoaded());
}

TEST_F(ModuleTest, WhatIsNoLibraryLeavesTheModuleUnloaded) {
  plat::testing::TempDir dir;
  std::ofstream(dir.file("text.so")) << "not a library\n";
  std::filesystem::create_directory(dir.file("folder.so"));
  searchIn({dir.path()});
  // Nothing there, a file that is no library, a directory and an empty name: each must leave a
  // module whose methods can still be called.
  for (const char* name : {"missing.so", "text.so", "folder.so", ""}) {
    SCOPED_TRACE(name);
    TModule module(name);
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(module.GetPath().empty());
    EXPECT_EQ(module.GetProcAddress("ModuleAnswer"), nullptr);
    EXPECT_FALSE(module.FindResource(2, 7, nullptr, nullptr));
  }
  // A library without resources finds none.
  TModule core((std::string(CORE_LIB_DIR) + "/libplatform_core.so").c_str());
  EXPECT_TRUE(core.IsLoaded());
  EXPECT_FALSE(core.FindResource(2, 7, nullptr, nullptr));
}

TEST_F(ModuleTest, TheLibraryIsUnloadedWithTheLastModuleOfIt) {
  searchIn({kDir});
  const std::string path = kDir + "/" + kName;
  // The later checks mean something only if no earlier test has left the library mapped.
  ASSERT_FALSE(mapped(path));
  {
    TModule one(kName);
    {
      // A second module of the same library. Its end must not unload the library while one still
      // uses it; only the end of one does.
      TModule two(kName);
      EXPECT_TRUE(mapped(path));
    }
    EXPECT_TRUE(mapped(path));
  }
  EXPECT_FALSE(mapped(path));
}

}  // namespace
