#pragma once
// Records what long work reports; `stopWhen`, when set, answers
// StopRequested from the last step (the user pressing Stop at that point).
#include <functional>
#include <optional>
#include <vector>

#include "core/Progress.h"

namespace fw {

struct RecordedStep {
    int64_t done = 0;
    int64_t total = 0;
    int64_t failures = 0;
    int64_t added = 0;
    Text item;
    bool operator==(const RecordedStep&) const = default;
};

class FakeProgress : public IProgress {
public:
    std::vector<std::pair<WorkKind, int64_t>> begins;
    std::vector<RecordedStep> steps;
    std::vector<WorkSummary> ends;
    bool stopRequested = false;
    std::function<bool(const RecordedStep&)> stopWhen;

    // Between Begin and End: Stop is offered.
    bool Working() const { return begins.size() > ends.size(); }

    void Begin(WorkKind kind, int64_t total) override {
        begins.emplace_back(kind, total);
        stopRequested = false;
    }
    void Step(const ProgressStep& s) override {
        steps.push_back({s.done, s.total, s.failures, s.added, Text(s.item)});
    }
    bool StopRequested() override {
        if (stopWhen && !steps.empty() && stopWhen(steps.back())) stopRequested = true;
        return stopRequested;
    }
    void End(const WorkSummary& summary) override { ends.push_back(summary); }
};

}  // namespace fw
