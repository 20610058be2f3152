/*
 * Builds a regional growth curve and turns ring values into indices in four steps that share
 * member state. take_means averages the ring values at each cambial age and sets n_, mean_curve_
 * and rings_at_age_. fit smooths those means with a spline into state.rcs_curve. check lists the
 * ages that have rings but no positive curve value, and form_indices divides every ring by the
 * curve. take_means must run first, and fit before check and form_indices.
 */
#include "fitting/regional_curve.hpp"

#include <algorithm>
#include <cstdint>

#include "model/bandwidth_rule.hpp"
#include "model/limit_stops.hpp"

namespace gralvo {

namespace {

// Calls body(k, pos, age) for every ring of every series, in file order.
template <typename Body>
void for_each_ring(const SeriesStore& store, const LoadState& state, Body body) {
  for (int k = 1; k <= state.series_count; ++k) {
    const SeriesRecord& r = store.record(k);
    // A ring's age is first_age plus its offset in the series, e.g. first_age 5, first_index 100,
    // pos 103 gives age 8.
    for (int pos = r.first_index; pos <= r.last_index; ++pos) body(k, pos, r.first_age + (pos - r.first_index));
  }
}

}  // namespace

void RegionalCurveFit::take_means(const SeriesStore& store, LoadState& state) {
  float* age_mean = state.x.data();
  float* age_sum = state.spl.data();
  float* age_count = state.work.data();
  // Ages agemin..agemax inclusive, e.g. 3..10 gives n_ = 8.
  n_ = state.agemax - state.agemin + 1;
  std::fill_n(age_sum, kMaxRings, 0.0f);
  std::fill_n(age_count, kMaxRings, 0.0f);
  mean_curve_.fill(0.0f);
  state.rcs_curve.fill(0.0f);
  rings_at_age_.fill(0.0f);

  for_each_ring(store, state, [&](int k, int pos, int age) {
    age_sum[age - 1] += store.value(k, pos);
    age_count[age - 1] += 1.0f;
  });
  for (int age = state.agemin; age <= state.agemax; ++age) {
    // An age with no rings gets a mean of 0 instead of a division by zero.
    age_mean[age - 1] = age_count[age - 1] != 0.0f ? age_sum[age - 1] / age_count[age - 1] : 0.0f;
    // Indexed by the age itself, unlike age_count, which is indexed by age-1.
    rings_at_age_[age] = age_count[age - 1];
  }
  // Shifts the means so that element 0 is agemin: with agemin 3, j = 1 reads age_mean[2].
  for (int j = 1; j <= n_; ++j) mean_curve_[j - 1] = age_mean[state.agemin + j - 2];
}

CurveBandwidth RegionalCurveFit::bandwidth(int jdt) const {
  CurveBandwidth bw{spline_menu_bandwidth(jdt, n_), false};
  // A jdt of 0 keeps the menu bandwidth even below the minimum; any other jdt is raised to it and
  // flagged.
  if (jdt != 0 && bw.value < CurveBandwidth::kMinBandwidth) {
    bw.value = CurveBandwidth::kMinBandwidth;
    bw.raised = true;
  }
  return bw;
}

void RegionalCurveFit::fit(Records& io, Release release, LoadState& state) {
  float* age_count = state.work.data();
  std::fill_n(state.spl.data(), kMaxRings, 0.0f);
  std::fill_n(age_count, kMaxRings, 0.0f);
  for (int age = state.agemin; age <= state.agemax; ++age) state.x[age - 1] = 0.0f;

  float variance = -1.0f;  // GCV as the criterion
  spline_.cgcv1(io, release, kMaxRings, n_, mean_curve_.data(), state.rcs_curve.data(), state.spline_bandwidth,
                variance, age_count);
}

CurveCheck RegionalCurveFit::check(const LoadState& state) const {
  CurveCheck check;
  for (int j = 1; j <= n_; ++j) {
    const int age = state.agemin + j - 1;
    // The negated test also catches a NaN curve value.
    if (rings_at_age_[age] > 0.0f && !(state.rcs_curve[j - 1] > 0.0f)) {
      check.ages.push_back(age);
      if (!(mean_curve_[j - 1] > 0.0f)) check.mean_ages.push_back(age);
    }
  }
  return check;
}

void RegionalCurveFit::form_indices(Records& io, SeriesStore& store, LoadState& state) const {
  float* curve_by_age = state.spl.data();
  for (int j = 1; j <= n_; ++j) curve_by_age[state.agemin + j - 2] = state.rcs_curve[j - 1];

  state.ymax = -9999.0f;
  state.ymin = 1000.0f;
  for_each_ring(store, state, [&](int k, int pos, int age) {
    const float ratio = store.value(k, pos) / curve_by_age[age - 1];
    if (state.ymin > ratio) state.ymin = ratio;
    if (ratio > state.ymax) state.ymax = ratio;
    const std::int64_t entry = encode_value(ratio, store.record(k).unit_divisor);
    // The encoded entry is checked against the store before it is narrowed to 32 bits.
    if (!store.holds(entry)) value_store_violation(io, store, k, "an index", entry);
    store.set_entry(pos, static_cast<std::int32_t>(entry));
  });
}

}  // namespace gralvo
