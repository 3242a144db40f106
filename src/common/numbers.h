// Numbers as the program writes and reads them in texts.
#pragma once
#include <string>
#include <string_view>

// "%.13g", with the exponent written with at least three digits (1e+020) on every target.
std::string numberText(double value);

// The text's leading decimal number with an optional sign, after full-width forms of ASCII
// characters are narrowed; 0 when the text has no leading digits. Program code page text.
long long textToInt(std::string_view text);
