#pragma once
// The model opens its files with narrow paths, which the C runtime reads in
// the ANSI code page; a path that code page cannot spell is refused rather
// than opened under a wrong name.
#include <string>

namespace standin::com {

std::string ToAnsiPath(const std::wstring& path);  // raises fw::AppError

}  // namespace standin::com
