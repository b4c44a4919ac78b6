/*
 * Turns timed progress reports into a rate and a time left, using a ring of samples. Begin must
 * come before Update, since it sets the start time and the first sample. Update then adds to the
 * ring at intervals and measures from its oldest entry.
 */
#include "core/ProgressEstimate.h"

namespace fw {

void ProgressEstimate::Begin() {
    start_ = clock_.MonotonicSeconds();
    samples_[0] = {start_, 0};
    count_ = 1;
    next_ = 1;
}

double ProgressEstimate::ElapsedSeconds() { return clock_.MonotonicSeconds() - start_; }

ProgressFigures ProgressEstimate::Update(int64_t done, int64_t total) {
    const double now = clock_.MonotonicSeconds();
    ProgressFigures f;
    f.elapsedSeconds = now - start_;

    // next_ is one past the newest sample; adding kSamples first keeps the unsigned index from
    // wrapping when next_ is 0.
    const Sample& newest = samples_[(next_ + kSamples - 1) % kSamples];
    if (now - newest.at >= kSampleSeconds) {
        samples_[next_] = {now, done};
        next_ = (next_ + 1) % kSamples;
        if (count_ < kSamples) ++count_;
    }

    const bool steady = done > 0 && f.elapsedSeconds > 0 &&
                        (f.elapsedSeconds >= kSteadyAfterSeconds ||
                         (total > 0 && static_cast<double>(done) >= kSteadyAfterShare * static_cast<double>(total)));
    if (!steady) return f;

    // Over the oldest sample kept, which lies at most kSamples * kSampleSeconds
    // back; the whole work while that is still its start.
    const Sample& oldest = samples_[count_ < kSamples ? 0 : next_];
    const double span = now - oldest.at;
    const double rate = span > 0 ? static_cast<double>(done - oldest.done) / span : 0;
    f.ratePerSecond = rate;
    // With 200 of 1000 done at 40 a second, 800 / 40 leaves 20 seconds; a done beyond total leaves
    // 0.
    if (total > 0 && rate > 0) f.secondsLeft = static_cast<double>(total > done ? total - done : 0) / rate;
    return f;
}

}  // namespace fw
