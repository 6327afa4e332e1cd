# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<array> -DSKIP=<bytes> -P embed.cmake
# Writes the bytes of INPUT after its first SKIP bytes as the C++ array NAME
# with its size in NAME_size.
file(READ ${INPUT} hex HEX OFFSET ${SKIP})
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
file(WRITE ${OUTPUT} "// Made by embed.cmake from ${INPUT}; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char ${NAME}[] = {${body}};\n"
  "extern const std::size_t ${NAME}_size = ${count};\n")
