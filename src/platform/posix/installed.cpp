// Installed programs on linux, through GIO's list of desktop applications, which applies the
// XDG rules (shadowing by desktop-file id, Hidden, TryExec) and, with should_show, NoDisplay
// and OnlyShowIn/NotShowIn against XDG_CURRENT_DESKTOP. The name is read in Chinese first:
// the page is Chinese whatever the session's language.
#include "platform/installed.h"

#include <gio/gdesktopappinfo.h>

namespace installed {
namespace {

// The freedesktop menu's main categories: the first one an entry names is its group.
constexpr const char* mainCategories[] = {"AudioVideo", "Audio",    "Video",   "Development", "Education",
                                          "Game",       "Graphics", "Network", "Office",      "Science",
                                          "Settings",   "System",   "Utility"};

std::string groupOf(GDesktopAppInfo* info) {
  const char* categories = g_desktop_app_info_get_categories(info);
  if (!categories) return {};
  gchar** names = g_strsplit(categories, ";", -1);
  std::string group;
  for (gchar** n = names; *n && group.empty(); ++n)
    for (const char* main : mainCategories)
      if (g_strcmp0(*n, main) == 0) group = main;
  g_strfreev(names);
  return group;
}

std::string chineseName(GDesktopAppInfo* info, const char* path) {
  std::string name = g_app_info_get_name(G_APP_INFO(info));
  GKeyFile* file = g_key_file_new();
  if (g_key_file_load_from_file(file, path, G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)) {
    if (gchar* zh = g_key_file_get_locale_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME, "zh_CN",
                                                 nullptr)) {
      if (*zh) name = zh;
      g_free(zh);
    }
  }
  g_key_file_free(file);
  return name;
}

}  // namespace

std::vector<Program> list() {
  std::vector<Program> programs;
  GList* all = g_app_info_get_all();
  for (GList* l = all; l; l = l->next) {
    GAppInfo* app = G_APP_INFO(l->data);
    if (!G_IS_DESKTOP_APP_INFO(app) || !g_app_info_should_show(app)) continue;
    GDesktopAppInfo* info = G_DESKTOP_APP_INFO(app);
    const char* path = g_desktop_app_info_get_filename(info);
    if (!path) continue;
    programs.push_back({path, chineseName(info, path), groupOf(info)});
  }
  g_list_free_full(all, g_object_unref);
  return programs;
}

}  // namespace installed
