#pragma once
// The other programs' work the benchmarks compare with, set up alike in
// every benchmark: FANN's network of the study's shape, and one chart of
// the Swiss Ephemeris. Include only where the library is linked (FANN:
// KESTROVA_BENCH_FANN; the Swiss Ephemeris: the chart and workflow
// benchmarks).

#ifdef KESTROVA_PEER_FANN
#include <doublefann.h>

namespace bench_peers {

// An inputs-hidden-1 network trained one example per fann_train call, as
// the study learns: sigmoid hidden layer, linear output, rate 0.1,
// momentum 0.9, weights in [-0.4, 0.4].
inline fann* MakeFannNet(int inputs, int hidden) {
  fann* ann = fann_create_standard(3, inputs, hidden, 1);
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_LINEAR);
  fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
  fann_set_learning_rate(ann, 0.1f);
  fann_set_learning_momentum(ann, 0.9f);
  fann_randomize_weights(ann, -0.4f, 0.4f);
  return ann;
}

}  // namespace bench_peers
#endif

#ifdef KESTROVA_PEER_SWISS
#include <benchmark/benchmark.h>
#include <swephexp.h>

namespace bench_peers {

// A study's chart: swe_julday, swe_calc_ut of Sun to Pluto, the mean node
// and the mean apogee, and swe_houses_ex with 'T' (topocentric houses).
inline void SwissChart(int year, int month, int day, double utHours, double latitude,
                       double longitude, int flags) {
  static const int bodies[] = {SE_SUN,     SE_MOON,    SE_MERCURY,   SE_VENUS,
                               SE_MARS,    SE_JUPITER, SE_SATURN,    SE_URANUS,
                               SE_NEPTUNE, SE_PLUTO,   SE_MEAN_NODE, SE_MEAN_APOG};
  double xx[6], cusps[13], ascmc[10];
  char err[AS_MAXCH];
  const double jd = swe_julday(year, month, day, utHours, SE_GREG_CAL);
  for (int body : bodies) {
    benchmark::DoNotOptimize(swe_calc_ut(jd, body, flags, xx, err));
    benchmark::DoNotOptimize(xx);
  }
  benchmark::DoNotOptimize(swe_houses_ex(jd, 0, latitude, longitude, 'T', cusps, ascmc));
  benchmark::DoNotOptimize(cusps);
}

}  // namespace bench_peers
#endif
