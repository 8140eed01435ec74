// Every test of this program, and every lumora-render it starts, sees only the
// packaged fonts: fontconfig reads FONTCONFIG_FILE when it first starts, which
// is after this environment is set up.
#include <gtest/gtest.h>

#include <cstdlib>

namespace lumora::test {
namespace {

class PackagedFonts : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv("FONTCONFIG_FILE", LUMORA_TEST_FONTS_CONF, 1); }
};

const auto* const kPackagedFonts = ::testing::AddGlobalTestEnvironment(new PackagedFonts);

}  // namespace
}  // namespace lumora::test
