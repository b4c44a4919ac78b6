// The step tables' own checks: a table that names a step it lacks, or holds a
// step twice, is refused; joined parts keep their rows in order.
#include "operations/RunSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw {
namespace {

// Missing never stands as a step of its own in a table, which makes it the target for the refused
// cases. End has no row either, but is passed to the check as the way out.
enum class S { A, B, C, Missing, End };

struct Routine {
    std::vector<std::string> done;
    // The comma records the step first and then returns the step to go on with.
    S StepA() { return done.push_back("A"), S::B; }
    S StepB() { return done.push_back("B"), S::C; }
    S StepC() { return done.push_back("C"), S::End; }
    Handled OnStepFailed(const RunStep<Routine, S>&, const AppError&) { return Handled::Written; }
};

using Step = RunStep<Routine, S>;

TEST(RunStepsTest, ATableMustNameOnlyItsOwnStepsOnce) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool accepted;
    };
    // After the step and its method come the continuations: after a written failure, after a
    // passed one, after finding again and after finding none. Each refused case puts Missing in
    // one of these places and keeps the rest valid.
    const std::vector<Case> cases = {
        {"every continuation in the table or the end",
         {{S::A, &Routine::StepA, S::B}, {S::B, &Routine::StepB, S::C}, {S::C, &Routine::StepC, S::End}}, true},
        {"a written failure going to a missing step",
         {{S::A, &Routine::StepA, S::Missing}, {S::B, &Routine::StepB, S::End}}, false},
        {"a passed failure going to a missing step",
         {{S::A, &Routine::StepA, S::B, S::Missing}, {S::B, &Routine::StepB, S::End}}, false},
        {"finding again going to a missing step",
         {{S::A, &Routine::StepA, S::B, S::B, S::Missing, S::B}, {S::B, &Routine::StepB, S::End}}, false},
        {"finding none going to a missing step",
         {{S::A, &Routine::StepA, S::B, S::B, S::B, S::Missing}, {S::B, &Routine::StepB, S::End}}, false},
        {"a step standing twice",
         {{S::A, &Routine::StepA, S::B}, {S::B, &Routine::StepB, S::End}, {S::A, &Routine::StepA, S::End}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((NamesOnlyItsSteps<Routine, S>(c.steps, S::End)), c.accepted) << c.what;
}

// Names S::B, which stands in the next part, so this part would be refused alone. That is why the
// check below is made on the joined table, while compiling.
constexpr Step kHead[] = {{S::A, &Routine::StepA, S::B}};
constexpr Step kMiddle[] = {{S::B, &Routine::StepB, S::C}};
constexpr Step kTail[] = {{S::C, &Routine::StepC, S::End}};
constexpr auto kJoined = JoinSteps(kHead, kMiddle, kTail);
static_assert(NamesOnlyItsSteps<Routine, S>(kJoined, S::End));

TEST(RunStepsTest, JoinedPartsRunAsOneTableInTheirOrder) {
    Routine routine;
    // Starts at A and follows what each method returns, A to B to C, until End. No step throws, so
    // OnStepFailed is not reached.
    RunSteps<Routine, S>(routine, kJoined, S::A, S::End);
    EXPECT_EQ(routine.done, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace fw
