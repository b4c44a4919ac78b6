#pragma once
// IFileOpenDialog over GetOpenFileNameW and GetSaveFileNameW, modal over
// this thread's active window.
#include <string>

#include "platform/FileOpenDialog.h"

namespace fw {

class Win32FileOpenDialog : public IFileOpenDialog {
public:
    // Cancel gives none; a dialog failure (CommDlgExtendedError not 0)
    // raises AppError with that code as its number.
    std::optional<Text> ShowOpen(const FileOpenRequest& request) override;
    std::optional<Text> ShowSave(const FileOpenRequest& request) override;
};

// "Description | pattern | ..." in the dialog's own form: each part without
// its surrounding blanks, ended by a NUL, the list by a second NUL. A
// description without a pattern is dropped.
std::wstring DialogFilter(TextView filter);

}  // namespace fw
