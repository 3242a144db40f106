// A program with a window, for the starts that bring a running program back: each start adds
// its process id to the file LOG, then shows one top-level window titled "Vantrell window
// program" until it is closed or killed.
// Usage: window_program LOG
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) return 2;
  if (FILE* log = std::fopen(argv[1], "a")) {
    std::fprintf(log, "%d\n", int(getpid()));
    std::fclose(log);
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Vantrell window program");
  gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
