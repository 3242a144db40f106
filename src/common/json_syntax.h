// Strict JSON syntax check (no parsing): true when the whole text is one JSON value.
#pragma once
#include <string_view>

bool isJsonText(std::string_view text);

// A JSON text whose strings may also hold control characters as they stand, as script
// string literals may (a line break in one only fails to compile). Evaluated as script, such
// a text builds its value and runs nothing else.
bool isLiteralText(std::string_view text);
