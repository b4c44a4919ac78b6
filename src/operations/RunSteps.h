#pragma once
// A routine made of steps that each resume after a failure. A step does its
// work and names the step that follows (so a test picks its branch); when it
// raises, the owner's handler runs and the routine goes on with the step the
// table names for the way the handler took that failure. The table is the
// routine's "failed step -> continues with" rule, readable as data.
#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <span>

#include "platform/AppError.h"

namespace fw {

// How the owner's handler took a step's failure.
enum class Handled {
    Written,        // reported as an error
    Passed,         // nothing to do: the call found nothing to act on
    FoundAgain,     // the object went away and was found again by its alias
    NotFoundAgain,  // the object went away and its alias found no single one
};

template <class Owner, class Id>
struct RunStep {
    Id id;
    Id (Owner::*action)();
    Id onFailure;                       // after a written failure, and by default after any
    Id onPassed = onFailure;            // after a failure the handler passed over
    Id onFoundAgain = onFailure;        // after the handler found the object again
    Id onNotFoundAgain = onFoundAgain;  // after it found none
    bool lastTry = false;               // the call once more: the handler looks nothing up again
};

template <class Owner, class Id>
constexpr Id ContinuationAfter(const RunStep<Owner, Id>& step, Handled how) {
    switch (how) {
        case Handled::Passed: return step.onPassed;
        case Handled::FoundAgain: return step.onFoundAgain;
        case Handled::NotFoundAgain: return step.onNotFoundAgain;
        default: return step.onFailure;
    }
}

// Whether the table has a step of that id.
template <class Owner, class Id>
constexpr bool HasStep(std::span<const RunStep<Owner, Id>> steps, Id id) {
    for (const auto& s : steps)
        if (s.id == id) return true;
    return false;
}

// Whether every step the table names to continue with is in it (or is
// `end`), and each step stands once: checked where a table is defined, so a
// row that names a missing step does not end a routine early unnoticed.
template <class Owner, class Id>
constexpr bool NamesOnlyItsSteps(std::span<const RunStep<Owner, Id>> steps, Id end) {
    for (size_t i = 0; i < steps.size(); ++i) {
        for (size_t j = i + 1; j < steps.size(); ++j)
            if (steps[i].id == steps[j].id) return false;
        for (Id next : {steps[i].onFailure, steps[i].onPassed, steps[i].onFoundAgain, steps[i].onNotFoundAgain})
            if (next != end && !HasStep(steps, next)) return false;
    }
    return true;
}

// One table from parts that routines share, in order.
template <class Owner, class Id, size_t... N>
constexpr auto JoinSteps(const RunStep<Owner, Id> (&... parts)[N]) {
    std::array<RunStep<Owner, Id>, (N + ...)> joined{};
    auto at = joined.begin();
    ((at = std::copy(std::begin(parts), std::end(parts), at)), ...);
    return joined;
}

// Runs from `at` until a step names `end` or leaves the owner waiting
// (its Waits() holds after the step): returns the step to go on with, `end`
// when the routine is over. A routine that waits between its steps runs in
// pieces, so another can use the time (the runs keep several subscribers in
// flight this way). The owner's OnStepFailed is as for RunSteps.
template <class Owner, class Id>
Id RunStepsUntilWait(Owner& owner, std::span<const RunStep<Owner, Id>> steps, Id at, Id end) {
    while (at != end) {
        const RunStep<Owner, Id>* step = nullptr;
        for (const auto& s : steps)
            if (s.id == at) step = &s;
        if (!step) return end;  // a table without that step ends the routine
        try {
            at = (owner.*step->action)();
        } catch (const std::exception& e) {
            at = ContinuationAfter(*step, owner.OnStepFailed(*step, AsAppError(e)));
        }
        if (owner.Waits()) break;
    }
    return at;
}

// Runs from `first` until a step names `end`. The owner's
// OnStepFailed(const RunStep&, const AppError&) must not raise and says how
// it took the failure.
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
            at = ContinuationAfter(*step, owner.OnStepFailed(*step, AsAppError(e)));
        }
    }
}

}  // namespace fw
