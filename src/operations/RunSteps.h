#pragma once
// A routine made of steps that each resume after a failure. A step does its
// work and names the step that follows (so a test picks its branch); when it
// raises, the owner's handler runs and the routine goes on with the step the
// table names for that failure. The table is the routine's "failed step ->
// continues with" rule, readable as data.
#include <exception>
#include <span>

#include "platform/AppError.h"

namespace fw {

template <class Owner, class Id>
struct RunStep {
    Id id;
    Id (Owner::*action)();
    Id onFailure;  // where the routine continues after the handler
};

// Runs from `first` until a step names `end`. The owner's
// OnStepFailed(Id, const AppError&) must not raise.
template <class Owner, class Id>
void RunSteps(Owner& owner, std::span<const RunStep<Owner, Id>> steps, Id first, Id end) {
    for (Id at = first; at != end;) {
        const RunStep<Owner, Id>* step = nullptr;
        for (const auto& s : steps)
            if (s.id == at) step = &s;
        if (!step) return;  // a table without that step ends the routine
        try {
            at = (owner.*step->action)();
        } catch (const std::exception& e) {
            owner.OnStepFailed(step->id, AsAppError(e));
            at = step->onFailure;
        }
    }
}

}  // namespace fw
