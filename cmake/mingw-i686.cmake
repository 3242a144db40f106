# Cross toolchain for the 32-bit Windows program: mingw-w64 with POSIX threads, static runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLET i686-w64-mingw32)
set(VANTRELL_DEPS /opt/vantrell-deps/win32)   # what scripts/setup cross-builds for this target
set(VANTRELL_WINEARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
