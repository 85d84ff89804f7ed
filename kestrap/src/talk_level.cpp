/*
 * Measures how loud a block is by summing the magnitudes of an in-place radix-2 transform, and
 * smooths such levels into a running mean that leans towards recent blocks.
 */
#include "talk_level.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace kestrap {

const double kSilentLevel = 20.0 * std::log(1.0 / 128 / 64);

double talkLevel(const int16_t* samples, int n) {
  if (n <= 0) return kSilentLevel;
  std::vector<std::complex<double>> e(n);
  for (int i = 0; i < n; ++i) e[i] = {double(samples[i]), 0.0};
  for (int i = 0, j = 0; i < n; ++i) {
    if (i < j) std::swap(e[i], e[j]);
    int m = n / 2;
    while (m >= 2 && j >= m) {
      j -= m;
      m /= 2;
    }
    j += m;
  }
  for (int b = 2; b <= n; b *= 2) {
    const double angle = 6.2831852 / b;
    const std::complex<double> step(std::cos(angle), -std::sin(angle));
    // Integer division leaves a tail out: 240 samples have one group of 128, so elements 128 to
    // 239 keep the values of the smaller stages.
    for (int g = 0; g < n / b; ++g) {
      std::complex<double> w(1.0, 0.0);
      std::complex<double>* group = &e[size_t(g) * b];
      for (int k = 0; k < b / 2; ++k) {
        std::complex<double> t = w * group[k + b / 2];
        group[k + b / 2] = group[k] - t;
        group[k] = group[k] + t;
        w *= step;
      }
    }
  }
  double sum = 0;
  for (const auto& v : e) sum += std::abs(v);
  // ln(0) would make the mean minus infinity for good.
  if (sum <= 0) return kSilentLevel;
  return std::max(kSilentLevel, 20.0 * std::log(sum / 128 / 64));
}

double TalkMean::add(double level) {
  if (count_ >= 133) {
    // The old mean goes on as a single entry, so the block that causes the fold weighs half: mean
    // -40 and level -20 give -30.
    sum_ = mean_;
    count_ = 1;
  }
  ++count_;
  sum_ += level;
  mean_ = sum_ / count_;
  return mean_;
}

}  // namespace kestrap
