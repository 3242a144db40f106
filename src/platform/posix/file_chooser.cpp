// The file chooser on linux: GtkFileChooserNative, so that the desktop's portal is asked where
// GTK uses one (GTK_USE_PORTAL, sandboxes) and GTK's own dialog shows otherwise.
#include "platform/file_chooser.h"

#include <gtk/gtk.h>

namespace chooser {

namespace {

// Our own window, visible and in front, as the chooser's parent, so the desktop keeps it on top.
GtkWindow* parentWindow() {
  // Scans every toplevel and keeps the last one that is visible and not transient for another
  // window, so our own dialogs are passed over; with none, the chooser gets no parent.
  GtkWindow* parent = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (gtk_widget_get_visible(GTK_WIDGET(w->data)) && gtk_window_get_transient_for(GTK_WINDOW(w->data)) == nullptr)
      parent = GTK_WINDOW(w->data);
  // Frees only the list; the windows it names stay as they are.
  g_list_free(windows);
  return parent;
}

void addFilter(GtkFileChooserNative* dialog, const std::string& kind, const std::string& extension) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, kind.c_str());
  // One pattern per filter, so an extension such as ".txt" matches "*.txt".
  gtk_file_filter_add_pattern(filter, ("*" + extension).c_str());
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first so the offset cannot wrap: "a" against ".txt" is false, not a
  // compare from a huge position.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The one file chosen once the dialog ran; empty when it was cancelled.
std::string runForOne(GtkFileChooserNative* dialog) {
  std::string out;
  // The dialog is modal while run() spins its own loop, so the program's other windows take no
  // input meanwhile.
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // A chosen item with no local path gives null and leaves the result empty, as a cancel does.
    g_autofree char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (path) out = path;
  }
  // Released on every path, accepted or cancelled, so callers hand the dialog over and never unref
  // it themselves.
  g_object_unref(dialog);
  return out;
}

}  // namespace

std::string chooseFile(const std::string& title, const std::string& kind, const std::string& extension,
                       const Words& words) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parentWindow(), GTK_FILE_CHOOSER_ACTION_OPEN, words.accept.c_str(), words.cancel.c_str());
  addFilter(dialog, kind, extension);
  return runForOne(dialog);
}

std::string chooseSaveFile(const std::string& title, const std::string& suggestedName, const std::string& kind,
                           const std::string& extension, const Words& words) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parentWindow(), GTK_FILE_CHOOSER_ACTION_SAVE, words.accept.c_str(), words.cancel.c_str());
  addFilter(dialog, kind, extension);
  // GTK confirms overwriting only the name the user confirmed; the extension appended below is not
  // checked again.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggestedName.c_str());
  std::string path = runForOne(dialog);
  // Appends the extension only when the user left it off: "notes" becomes "notes.txt", "notes.txt"
  // stays as it is, and a cancel (empty) passes through unchanged.
  if (!path.empty() && !endsWith(path, extension)) path += extension;
  return path;
}

std::vector<std::string> chooseFiles(const std::string& title, const Words& words) {
  std::vector<std::string> out;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), parentWindow(), GTK_FILE_CHOOSER_ACTION_OPEN, words.accept.c_str(), words.cancel.c_str());
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f; f = f->next) {
      // Items without a local path yield null and are skipped, so the vector may be shorter than
      // the selection.
      g_autofree char* path = g_file_get_path(G_FILE(f->data));
      if (path) out.emplace_back(path);
    }
    g_slist_free_full(files, g_object_unref);
  }
  // Released either way; an empty vector means a cancel or nothing with a local path.
  g_object_unref(dialog);
  return out;
}

}  // namespace chooser
