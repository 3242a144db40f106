// Request texts shared by the dispatch benchmarks.
#pragma once

// A small page call as the page makes them: class, command and a parameter text.
inline const char* const smallRequest =
    "{\"className\":\"Nope\",\"fnName\":\"getItemList\",\"param\":\"{\\\"menuId\\\":\\\"2\\\"}\"}";
