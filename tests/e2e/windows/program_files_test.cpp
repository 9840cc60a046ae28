// cdmenu.exe and dxcheck.exe as Windows reads them, by its own calls: the manifest
// it applies when it starts them (as the user who starts them, written for
// Windows 10 and 11, per-monitor DPI awareness as Qt sets it, long paths, UTF-8)
// and the version record Explorer's Details tab shows.
#include <windows.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row for each program under test. The file name also gives the expected OriginalFilename and,
// without its extension, the InternalName.
struct Program {
  const wchar_t* file;
  const wchar_t* description;
};
const Program kPrograms[] = {{L"cdmenu.exe", L"Game disc menu and installer"},
                             {L"dxcheck.exe", L"Game launcher: DirectX check and game start"}};

// The program's path: the build's bin folder (a host path) on Wine's drive Z:.
std::wstring PathOf(const wchar_t* file) {
  std::wstring path = L"Z:";
  // For example, /build/bin becomes Z:\build\bin, followed by a backslash and the file name. Each
  // char is widened by itself, which is right for ASCII paths.
  for (const char* c = CDMENU_PROGRAMS; *c; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
  return path + L"\\" + file;
}

// Cuts each wide character to a char so that gtest can print and compare it; this keeps ASCII text
// whole.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(ProgramFiles, ManifestAsWindowsReadsIt) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(Narrow(program.file));
    // Loaded as data, the program is mapped for its resources and none of its code runs.
    HMODULE module = LoadLibraryExW(PathOf(program.file).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << GetLastError();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // A resource has no terminating zero, so its length comes from SizeofResource. The text is
    // copied because data points into the module, which is freed below.
    const std::string manifest(data, SizeofResource(module, found));
    // Some parts begin with the > that closes the opening tag, so they match the whole value of
    // the element whatever attributes it carries.
    for (const char* part : {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
                             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
                             ">true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>",
                             ">true</longPathAware>", ">UTF-8</activeCodePage>"})
      EXPECT_NE(manifest.find(part), std::string::npos) << part;
    FreeLibrary(module);
  }
}

TEST(ProgramFiles, VersionRecordForExplorer) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(Narrow(program.file));
    const std::wstring path = PathOf(program.file);
    DWORD ignored = 0;
    // The size is 0 when the file has no version record or cannot be read, which leaves the vector
    // empty for the next check to catch.
    std::vector<char> record(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(record.empty()) << GetLastError();
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, DWORD(record.size()), record.data()));
    void* value = nullptr;
    UINT size = 0;
    // The value returned points into record, so it needs no freeing but is valid just while the
    // vector lives.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", &value, &size));
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each 32-bit half holds two parts: 0x00010002 and 0x00030000 give 1.2.3. The fourth part is
    // not compared.
    const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, CDMENU_VERSION);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    struct Row {
      const wchar_t* key;
      std::wstring expected;
    };
    const std::wstring file = program.file;
    // The empty wide literal in front of the version macro makes the joined literal wide.
    // InternalName drops the four characters of ".exe", so cdmenu.exe gives cdmenu.
    const Row rows[] = {{L"ProductName", L"cdmenu"},
                        {L"ProductVersion", L"" CDMENU_WVERSION},
                        {L"FileVersion", L"" CDMENU_WVERSION},
                        {L"FileDescription", program.description},
                        {L"OriginalFilename", file},
                        {L"InternalName", file.substr(0, file.size() - 4)},
                        {L"CompanyName", L"cdmenu developers"},
                        {L"LegalCopyright", L"Copyright (c) 2026 cdmenu developers. MIT licence."}};
    for (const Row& row : rows) {
      // The strings are looked up in the block for one language and code page, so a record that
      // has them under another block fails here.
      std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + row.key;
      wchar_t* text = nullptr;
      ASSERT_TRUE(VerQueryValueW(record.data(), query.c_str(), reinterpret_cast<void**>(&text), &size))
          << Narrow(row.key);
      EXPECT_EQ(Narrow(text), Narrow(row.expected)) << Narrow(row.key);
    }
  }
}

} // namespace
