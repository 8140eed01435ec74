// The C library's sin, cos and sincos, each result moved one ulp away from
// zero: loaded with LD_PRELOAD under the golden pictures, it shows that no
// picture takes a sine or cosine from the C library.
#include <dlfcn.h>

#include <cmath>

namespace {

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

double oneUlpOff(double x) { return std::nextafter(x, std::signbit(x) ? -INFINITY : INFINITY); }

}  // namespace

extern "C" {

double sin(double x) {
  static const auto library = next<double (*)(double)>("sin");
  return oneUlpOff(library(x));
}

double cos(double x) {
  static const auto library = next<double (*)(double)>("cos");
  return oneUlpOff(library(x));
}

void sincos(double x, double* sine, double* cosine) {
  static const auto library = next<void (*)(double, double*, double*)>("sincos");
  library(x, sine, cosine);
  *sine = oneUlpOff(*sine);
  *cosine = oneUlpOff(*cosine);
}

}
