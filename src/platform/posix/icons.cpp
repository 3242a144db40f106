// Icons on linux: what a file manager shows. GIO gives the file's icon (from its content
// type, or the folder icon); executables get the executable icon; a .desktop launcher shows
// its Icon= (a theme name or a picture file). The icon is looked up in the current GTK icon
// theme at the size of the kind, drawn centred on a transparent square with its alpha kept,
// and encoded as PNG. A path that names nothing gets the generic file icon.
#include "platform/icons.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/png.h"

namespace icons {
namespace {

template <class T>
struct GObjectFree {
  void operator()(T* p) const { if (p) g_object_unref(p); }
};
template <class T>
using GRef = std::unique_ptr<T, GObjectFree<T>>;

struct GFreeText {
  void operator()(char* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeText>;

bool endsWithDesktop(const std::string& path) {
  static const char suffix[] = ".desktop";
  const size_t n = sizeof suffix - 1;
  return path.size() >= n && g_ascii_strcasecmp(path.c_str() + path.size() - n, suffix) == 0;
}

// The theme of the display when there is one, else a theme object of our own, which reads the
// default theme from the same folders.
GtkIconTheme* currentTheme(GRef<GtkIconTheme>& own) {
  if (gdk_screen_get_default()) return gtk_icon_theme_get_default();
  own.reset(gtk_icon_theme_new());
  return own.get();
}

// The picture of a launcher's Icon=, or null when it has none.
GdkPixbuf* launcherIcon(const std::string& path, int size, GtkIconTheme* theme) {
  GKeyFile* keys = g_key_file_new();
  GdkPixbuf* pixbuf = nullptr;
  if (g_key_file_load_from_file(keys, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
    GText icon(g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
    if (icon && *icon) {
      if (g_path_is_absolute(icon.get()))
        pixbuf = gdk_pixbuf_new_from_file_at_size(icon.get(), size, size, nullptr);
      else
        pixbuf = gtk_icon_theme_load_icon(theme, icon.get(), size, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
    }
  }
  g_key_file_free(keys);
  return pixbuf;
}

GdkPixbuf* loadGIcon(GtkIconTheme* theme, GIcon* icon, int size) {
  if (!icon) return nullptr;
  GtkIconInfo* info = gtk_icon_theme_lookup_by_gicon(theme, icon, size, GTK_ICON_LOOKUP_FORCE_SIZE);
  if (!info) return nullptr;
  GdkPixbuf* pixbuf = gtk_icon_info_load_icon(info, nullptr);
  g_object_unref(info);
  return pixbuf;
}

// The icon GIO gives for the file, with the executable icon first for programs.
GIcon* fileIcon(const std::string& path) {
  GRef<GFile> file(g_file_new_for_path(path.c_str()));
  GRef<GFileInfo> info(g_file_query_info(file.get(),
                                         G_FILE_ATTRIBUTE_STANDARD_ICON "," G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE
                                         "," G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_ACCESS_CAN_EXECUTE,
                                         G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (!info) return nullptr;
  const char* type = g_file_info_get_content_type(info.get());
  bool program = g_file_info_get_file_type(info.get()) == G_FILE_TYPE_REGULAR &&
                 g_file_info_get_attribute_boolean(info.get(), G_FILE_ATTRIBUTE_ACCESS_CAN_EXECUTE) && type &&
                 g_content_type_can_be_executable(type);
  GIcon* icon = g_file_info_get_icon(info.get());
  if (!program) return icon ? G_ICON(g_object_ref(icon)) : nullptr;
  GThemedIcon* themed = G_THEMED_ICON(g_themed_icon_new("application-x-executable"));
  if (icon && G_IS_THEMED_ICON(icon))
    for (const char* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon)); name && *name; ++name)
      g_themed_icon_append_name(themed, *name);
  return G_ICON(themed);
}

GdkPixbuf* genericIcon(GtkIconTheme* theme, int size) {
  static const char* names[] = {"application-x-generic", "text-x-generic", "unknown", nullptr};
  GRef<GIcon> generic(g_themed_icon_new_from_names(const_cast<char**>(names), -1));
  return loadGIcon(theme, generic.get(), size);
}

}  // namespace

std::string extractIconPng(const std::string& path, int kind) { return extractIconPngAt(path, sizeOfKind(kind)); }

// The theme's picture is looked up at the size itself: themes hold larger pictures (or SVG)
// for screens drawn at scale, and a larger one found is reduced with GDK's best filter.
std::string extractIconPngAt(const std::string& path, int size) {
  if (size <= 0) size = 48;
  GRef<GtkIconTheme> ownTheme;
  GtkIconTheme* theme = currentTheme(ownTheme);

  GRef<GdkPixbuf> picture;
  if (endsWithDesktop(path)) picture.reset(launcherIcon(path, size, theme));
  if (!picture) {
    GRef<GIcon> icon(fileIcon(path));
    picture.reset(loadGIcon(theme, icon.get(), size));
  }
  if (!picture) picture.reset(genericIcon(theme, size));

  // A transparent square; the icon (scaled down if larger) centred on it, alpha kept.
  GRef<GdkPixbuf> canvas(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size));
  if (!canvas) return {};
  gdk_pixbuf_fill(canvas.get(), 0x00000000);
  if (picture) {
    int w = gdk_pixbuf_get_width(picture.get()), h = gdk_pixbuf_get_height(picture.get());
    double scale = w > size || h > size ? double(size) / (w > h ? w : h) : 1.0;
    int dw = int(std::lround(w * scale)), dh = int(std::lround(h * scale));
    if (dw < 1) dw = 1;
    if (dh < 1) dh = 1;
    int x = (size - dw) / 2, y = (size - dh) / 2;
    gdk_pixbuf_composite(picture.get(), canvas.get(), x, y, dw, dh, x, y, scale, scale,
                         scale < 1 ? GDK_INTERP_HYPER : GDK_INTERP_BILINEAR, 255);
  }

  // Rows of the pixbuf may carry padding: copy them out tightly.
  std::vector<unsigned char> rgba(size_t(size) * size * 4);
  const guchar* pixels = gdk_pixbuf_read_pixels(canvas.get());
  const int rowstride = gdk_pixbuf_get_rowstride(canvas.get());
  for (int row = 0; row < size; ++row)
    std::memcpy(&rgba[size_t(row) * size * 4], pixels + size_t(row) * rowstride, size_t(size) * 4);
  return png::encodeRgba(size, size, rgba.data());
}

}  // namespace icons
