// The manifest the loader reads from the built program (resource type 24, id 1), read back
// as the loader finds it: it declares per-monitor DPI awareness, v2 first, in the elements
// and namespaces each Windows version reads (the 2016 element from 10, the 2005 one before).
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

std::string programManifest() {
  HMODULE program = LoadLibraryExA(PROGRAM_FILE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!program) return {};
  std::string text;
  if (HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)))
    if (HGLOBAL loaded = LoadResource(program, found))
      if (const void* bytes = LockResource(loaded))
        text.assign(static_cast<const char*>(bytes), SizeofResource(program, found));
  FreeLibrary(program);
  return text;
}

// The text of the element NAME in namespace NS, inside <windowsSettings> of the v3 namespace
// of the application element; empty when it is not there.
std::string windowsSetting(const std::string& manifest, const std::string& name, const std::string& ns) {
  std::smatch m;
  const std::regex settings(
      R"(<application\s+xmlns="urn:schemas-microsoft-com:asm\.v3"\s*>\s*<windowsSettings\s*>([\s\S]*?)</windowsSettings>)");
  if (!std::regex_search(manifest, m, settings)) return {};
  const std::string inside = m[1];
  const std::regex element("<" + name + R"(\s+xmlns=")" + std::regex_replace(ns, std::regex(R"([.])"), R"(\.)") +
                           R"("\s*>([^<]*)</)" + name + ">");
  return std::regex_search(inside, m, element) ? std::string(m[1]) : std::string();
}

}  // namespace

TEST(ProgramManifest, DeclaresPerMonitorDpiAwareness) {
  const std::string manifest = programManifest();
  ASSERT_FALSE(manifest.empty()) << PROGRAM_FILE << " has no manifest resource";
  EXPECT_NE(manifest.find(R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)"),
            std::string::npos);
  EXPECT_EQ(windowsSetting(manifest, "dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings"),
            "PerMonitorV2, PerMonitor");
  EXPECT_EQ(windowsSetting(manifest, "dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings"), "true/pm");
}
