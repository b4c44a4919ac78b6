#pragma once
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace fw {

// What the platform's file-open or file-save dialog is shown with.
struct FileOpenRequest {
    Text initialFolder;
    Text title;
    Text fileName;     // preset in the name box
    Text filter;       // "Description | pattern", as the tool writes it
    int filterIndex = 1;
    uint32_t flags = 0;  // the platform's OFN_* flags
    Text defaultExtension{};  // added to a typed name without one (save)
};

inline constexpr uint32_t kOfnOverwritePrompt = 2;
inline constexpr uint32_t kOfnHideReadOnly = 4;
inline constexpr uint32_t kOfnPathMustExist = 0x800;

class IFileOpenDialog {
public:
    virtual ~IFileOpenDialog() = default;
    // The chosen file's full path, or none when the user cancels. Raises
    // AppError when the dialog cannot be set up or shown.
    virtual std::optional<Text> ShowOpen(const FileOpenRequest& request) = 0;
    // The same for the file to save to.
    virtual std::optional<Text> ShowSave(const FileOpenRequest& request) = 0;
};

}  // namespace fw
