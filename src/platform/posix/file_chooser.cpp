// The file chooser on linux: GtkFileChooserNative, so that the desktop's portal is asked where
// GTK uses one (GTK_USE_PORTAL, sandboxes) and GTK's own dialog shows otherwise.
#include "platform/file_chooser.h"

#include <gtk/gtk.h>

namespace chooser {

std::vector<std::string> chooseFiles(const std::string& title) {
  std::vector<std::string> out;
  // Our own window, visible and in front, as the chooser's parent, so the desktop keeps it on top.
  GtkWindow* parent = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_get_transient_for(GTK_WINDOW(w->data)) == nullptr)
      parent = GTK_WINDOW(w->data);
  g_list_free(windows);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "添加", "取消");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f; f = f->next) {
      g_autofree char* path = g_file_get_path(G_FILE(f->data));
      if (path) out.emplace_back(path);
    }
    g_slist_free_full(files, g_object_unref);
  }
  g_object_unref(dialog);
  return out;
}

}  // namespace chooser
