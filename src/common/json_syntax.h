// Strict JSON syntax check (no parsing): true when the whole text is one JSON value.
#pragma once
#include <string_view>

bool isJsonText(std::string_view text);
