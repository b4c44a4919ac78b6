#pragma once
// A file dialog that answers from the test and remembers what it was asked:
// the chosen path (none: the user cancelled), or a failure to show.
#include <vector>

#include "platform/AppError.h"
#include "platform/FileOpenDialog.h"

namespace fw {

struct FakeFileDialog : IFileOpenDialog {
    std::optional<Text> answer;
    bool fail = false;
    std::vector<FileOpenRequest> requests;
    std::vector<bool> saves;  // per request: the save dialog rather than the open one

    std::optional<Text> ShowOpen(const FileOpenRequest& r) override { return Answer(r, false); }
    std::optional<Text> ShowSave(const FileOpenRequest& r) override { return Answer(r, true); }

private:
    std::optional<Text> Answer(const FileOpenRequest& r, bool save) {
        requests.push_back(r);
        saves.push_back(save);
        if (fail) throw AppError(-2147467259, u"The dialog could not be shown");
        return answer;
    }
};

}  // namespace fw
