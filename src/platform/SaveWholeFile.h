#pragma once
// Writing a file that may hold something worth keeping (a saved list): the
// new bytes go to a file of their own in the same folder, which takes the
// old one's place only when every byte is written. A failure leaves the old
// file as it was and no new file behind, and raises the platform's error.
#include <string_view>

#include "platform/Files.h"

namespace fw {

void SaveWholeFile(IFiles& files, const Text& path, std::string_view bytes);

}  // namespace fw
