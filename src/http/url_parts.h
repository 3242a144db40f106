// The parts of a request address as the HTTP transfer uses them, and the small text helpers
// shared by the transfer's header and cookie handling.
//
// Addresses come with or without "http://" or "https://"; a missing scheme means http. All
// case folding is ASCII only: the texts are in the system code page, where a double-byte
// character never contains an ASCII letter.
#pragma once
#include <string>
#include <string_view>

// The text between the first `opening` and the next `closing` after it; empty when either is
// missing. Exact, case-sensitive.
std::string textBetween(std::string_view text, std::string_view opening, std::string_view closing);

// The lower-cased host of `url`, with its ":port" when keepPort is true.
std::string hostOfUrl(std::string_view url, bool keepPort);

// The port: the number after the host's last ":", else 443 for https and 80 otherwise.
long long portOfUrl(std::string_view url);

// The request target: from the first "/" after the host to the end, query included; "/"
// when there is none.
std::string pathOfUrl(std::string_view url);

// True when the first eight characters are "https://" in any letter case.
bool isSecureUrl(std::string_view url);

namespace httptext {
std::string lower(std::string_view text);
bool containsNoCase(std::string_view text, std::string_view part);
size_t findNoCase(std::string_view text, std::string_view part, size_t from = 0);
std::string trimSpaces(std::string_view text);
}  // namespace httptext
