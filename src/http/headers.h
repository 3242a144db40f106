// Request and response header texts of the HTTP transfer: the verb, the agent, the request
// header block completed with its defaults, and the cookies a response sets.
//
// Header blocks are lines joined by CR LF, without a final CR LF.
#pragma once
#include <string>
#include <string_view>

// "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT" for 0 to 7; any
// other index is taken as 0.
int methodIndexOf(int method);
const char* verbOf(int method);

// The agent named by a "User-Agent:" line of `headers`, or the program's own agent.
std::string agentOf(std::string_view headers);

// `headers` with the missing default lines appended: Accept, Referer (the url), Accept-Language,
// the form Content-Type for POST, and the cookies to send.
std::string completeHeaders(std::string headers, std::string_view url, int method, std::string_view cookies);

// Every "Set-Cookie" in any letter case written "Set-Cookie".
std::string normaliseSetCookieNames(std::string responseHeaders);

// The name=value pairs of the response's Set-Cookie lines joined by "; ".
std::string collectSetCookies(std::string_view responseHeaders);

// Cookies sent merged with cookies received: received ones win by name, "=deleted" removes.
std::string mergeCookieTexts(std::string_view sent, std::string_view received);
