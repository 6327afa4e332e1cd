// TModule: a shared library loaded by file name while the program runs, and
// the resources it holds.
//
// What a module promises:
// - A bare file name ("rbresrcs.so") is looked for in the program's own
//   directory and then in the library directory beside it (../lib), and
//   nowhere else: not the current directory, not the loader's search path,
//   so no file that happens to lie elsewhere is loaded in its place. A name
//   with a directory part is loaded as it stands.
// - A file that is missing, is no library, or cannot be loaded leaves the
//   module unloaded: IsLoaded is false and every lookup finds nothing. No
//   error is shown; the caller decides what the missing library means.
// - The library stays loaded for the life of the object and is unloaded with
//   it; two modules of one file share the loaded library.
// - Resources: a resource library exports the C function
//     const void* FindModuleResource(int type, int id, std::size_t* size);
//   which answers the bytes of resource (type, id) and their count, or null.
//   The bytes belong to the library: they are valid while it is loaded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Resource types.
inline constexpr int RT_BITMAP = 2;

class TModule {
 public:
  explicit TModule(const char* fileName);
  ~TModule();
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  // The path the library was loaded from, empty when it is not loaded.
  const std::string& GetPath() const { return path_; }

  // The exported symbol of that name, or null.
  void* GetProcAddress(const char* name) const;

  // The bytes of a resource and their count; false (and *data null) when the
  // module is not loaded, exports no resources or lacks this one.
  bool FindResource(int type, int id, const void** data, std::size_t* size) const;

 private:
  void* handle_ = nullptr;
  std::string path_;
};

namespace plat {

// For tests: the directories a bare module name is looked for in, in place
// of the program's; null goes back to the program's own.
void setModuleDirectoriesForTesting(const std::vector<std::string>* directories);

}  // namespace plat
