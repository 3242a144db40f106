# Cross toolchain for the 64-bit Windows test build: the same sources as the 32-bit program,
# run under 64-bit Wine on machines whose kernel runs no 32-bit program. A test vehicle only;
# the program we ship is the 32-bit one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(VANTRELL_DEPS /opt/vantrell-deps/win64)
set(VANTRELL_WINEARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
