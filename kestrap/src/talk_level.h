// The loudness of one microphone block, on which a quiet talker in a full room gives way.
#pragma once

#include <cstdint>

namespace kestrap {

// 20 x ln(sum of the magnitudes of the block's transform / 8192). The transform runs its
// stages while their size fits the block (up to 128 for 240 samples), as peers measure it.
// A silent block (whose logarithm would be minus infinity and poison every later mean)
// counts as the quietest block that is not silent: a magnitude sum of 1.
double talkLevel(const int16_t* samples, int n);
extern const double kSilentLevel;

// The mean over the recent blocks: every 133 blocks the sum folds into one mean value.
class TalkMean {
 public:
  double add(double level);
  double mean() const { return mean_; }

 private:
  double sum_ = 0;
  double mean_ = 0;
  int count_ = 0;
};

}  // namespace kestrap
