// A small window at the top-left corner of the screen that offers one file for dragging, as
// a file manager does (text/uri-list). Prints "ready" once its window is drawn on the screen,
// so a test starts the drag then and not after a guessed pause. Usage: drag_source FILE
#include <gtk/gtk.h>

#include <string>

static std::string uri;

static gboolean onDrawn(GtkWidget* widget, cairo_t*, gpointer) {
  static bool told = false;
  if (!told) {
    told = true;
    gdk_display_sync(gtk_widget_get_display(widget));
    g_print("ready\n");
  }
  return FALSE;
}

static void onDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  gchar* uris[] = {const_cast<gchar*>(uri.c_str()), nullptr};
  gtk_selection_data_set_uris(data, uris);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) return 2;
  gchar* u = g_filename_to_uri(argv[1], nullptr, nullptr);
  uri = u ? u : "";
  g_free(u);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag-source");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 100);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  GtkTargetEntry target = {const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_LINK));
  g_signal_connect(box, "drag-data-get", G_CALLBACK(onDragDataGet), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect_after(window, "draw", G_CALLBACK(onDrawn), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
