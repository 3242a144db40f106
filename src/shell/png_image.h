// PNG files decoded to RGBA pixels with libpng.
#pragma once
#include <string>

#include "platform/main_window.h"

// An empty image when the file is missing or not a PNG.
mainwindow::Image readPngFile(const std::string& path);
