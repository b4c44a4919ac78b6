#pragma once
// Message boxes that record what was shown and answer from a script. OK-only
// boxes always answer Ok; OK/Cancel boxes take the next scripted answer, or
// `defaultAnswer` once the script is used up (Yes/No boxes: Yes, their default).
#include <deque>
#include <functional>
#include <vector>

#include "platform/MessageBoxes.h"

namespace fw {

class FakeMessageBoxes : public IMessageBoxes {
  public:
    struct Box {
        Text text;
        Text caption;
        MsgButtons buttons;
    };

    std::vector<Box> shown;
    std::deque<MsgResult> answers;  // for OK/Cancel boxes, front first
    MsgResult defaultAnswer = MsgResult::Ok;
    std::function<void(const Box&)> onShow;  // runs while the box is "open"

    MsgResult Show(TextView text, TextView caption, MsgButtons buttons) override {
        const Box box{Text(text), Text(caption), buttons};
        shown.push_back(box);
        if (onShow) onShow(box);
        if (buttons == MsgButtons::Ok) return MsgResult::Ok;
        if (answers.empty()) return buttons == MsgButtons::YesNo ? MsgResult::Yes : defaultAnswer;
        const MsgResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Text> Texts() const {
        std::vector<Text> texts;
        for (const Box& b : shown) texts.push_back(b.text);
        return texts;
    }
};

}  // namespace fw
