// The built KivZip library, loaded at run time as a host loads it, with its
// nine exports looked up by name.
#ifndef KIV_TESTS_ZIP_KIVZIPLIBRARY_H_
#define KIV_TESTS_ZIP_KIVZIPLIBRARY_H_

#include <cstdint>

#include "Zip/KivZip.h"
#include "platform/DynamicLibrary.h"

namespace kiv::test {

struct KivZipLibrary {
  decltype(&::KivZipCreate) Create = nullptr;
  decltype(&::KivZipOpen) Open = nullptr;
  decltype(&::KivZipClose) Close = nullptr;
  decltype(&::KivZipGetFileList) GetFileList = nullptr;
  decltype(&::KivZipFindFile) FindFile = nullptr;
  decltype(&::KivZipExtractFile) ExtractFile = nullptr;
  decltype(&::KivZipAddFile) AddFile = nullptr;
  decltype(&::KivZipRemoveFile) RemoveFile = nullptr;
  decltype(&::KivZipGetLastError) GetLastError = nullptr;

  // Loads the library and finds all nine exports; false if any is missing.
  bool Load();
  void Unload();
  bool IsLoaded() const { return library != nullptr; }

  kiv::platform::LibraryHandle library = nullptr;
};

// The file name the tests load the library by.
const char* KivZipLibraryName();

}  // namespace kiv::test

#endif  // KIV_TESTS_ZIP_KIVZIPLIBRARY_H_
