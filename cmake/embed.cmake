# Turns a file into a C++ source holding its bytes:
#   cmake -DIN=file -DOUT=file.cpp -DNAME=symbol [-DJOIN_LINES=ON] -P embed.cmake
# JOIN_LINES drops line breaks and indentation, so a script written over many lines (every
# statement closed by ";" or "}") is carried as the single line the engine is given.
if(JOIN_LINES)
  file(READ "${IN}" content)
  string(REGEX REPLACE "\n[ ]*" "" content "${content}")
  file(WRITE "${OUT}.joined" "${content}")
  set(IN "${OUT}.joined")
endif()
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; do not edit.\n#include <cstddef>\nextern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_size;\nconst unsigned char ${NAME}[] = {\n${bytes}0};\nconst std::size_t ${NAME}_size = ${size};\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
